// Every label of the chapter race, in every state a player sees (racing, paused, stage clear,
// wrecked, time up), keeps its text inside its rectangle at window shapes from a tall phone to a
// wide monitor: long texts shrink or break at their spaces rather than spill.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"
#include "platform/Camera.h"
#include "platform/Scenes.h"
#include "platform/UI.h"

namespace sr {
namespace {

struct LabelFit : ::testing::Test {
  ImFontAtlas atlas;
  UiFonts fonts;
  std::unique_ptr<GameSession> session;

  void SetUp() override {
    fonts.Load(atlas);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);  // builds the glyphs the measures need
    Options o;
    o.headless = true;
    o.store = ":memory:";
    o.scene = "RACE 01";
    o.stage = 12;
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.ads = "off";
    session = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    for (int f = 0; f < 400; ++f) session->Step();
  }
  void Show(const char* path, bool on) { Scenes::Find(path)->SetActive(on); }
  void Say(const char* path, const std::string& text) {
    Scenes::Find(path)->GetComponent<TextLabel>()->SetText(text);
  }
  // Every shown label at every window shape; returns how many were checked.
  int CheckAll(const std::string& state) {
    int checked = 0;
    for (auto [w, h] : {std::pair{720, 1280}, {1080, 1920}, {800, 1280}, {1024, 768}, {1280, 720},
                        {1920, 1080}, {2400, 1080}, {2560, 1080}}) {
      Screen::SetPixelSize(w, h);
      UiLayout layout;
      layout.Build(session->runtime().activeScene(), {Screen::width(), Screen::height()});
      for (const UiNode& n : layout.nodes()) {
        if (!n.label || n.label->text.empty()) continue;
        const TextLabel& l = *n.label;
        TextBlock t = UiPainter::FitText(fonts, l.text, n.max - n.min, l.fontSize, l.bold, l.wrap);
        ++checked;
        EXPECT_TRUE(t.fits) << state << " at " << w << "x" << h << ": " << n.object->path() << " '" << l.text
                            << "' needs " << t.width << "x" << t.height << " in " << (n.max - n.min).x << "x"
                            << (n.max - n.min).y;
      }
    }
    return checked;
  }
};

TEST_F(LabelFit, EveryRaceLabelFitsItsBoxInEveryStateAndWindowShape) {
  EXPECT_GT(CheckAll("racing"), 8 * 10);
  Say("DriveCanvas/TimeLimit/Seconds", "GameOver my friend");
  CheckAll("time out on the clock");
  Show("DriveCanvas/WrongWay", true);
  CheckAll("wrong way");
  Show("DriveCanvas/WrongWay", false);
  Show("DriveCanvas/PausePanel", true);
  CheckAll("paused");
  Show("DriveCanvas/PausePanel", false);
  Show("DriveCanvas/FinishingPanel", true);
  Say("DriveCanvas/FinishingPanel/Stage", "STAGE 23");
  Say("DriveCanvas/FinishingPanel/Time", "TIME 10:59.9");
  Say("DriveCanvas/FinishingPanel/Best", "new best! 10:59.9");
  Say("DriveCanvas/FinishingPanel/Money", "2147483647");
  Say("DriveCanvas/FinishingPanel/Gold", "2147483647");
  Say("DriveCanvas/FinishingPanel/Medal", "BRONZE MEDAL   silver: 10:59.9");
  CheckAll("stage clear");
  Show("DriveCanvas/FinishingPanel", false);
  Show("DriveCanvas/FailPanel", true);
  CheckAll("time up");
  Say("DriveCanvas/FailPanel/Title", "WRECKED");
  Say("DriveCanvas/FailPanel/Note", "you hit a hazard block");
  CheckAll("wrecked");
}

}  // namespace
}  // namespace sr
