// The toast line says what a press did where the screen does not: a car bought or money short in
// the garage, a gold trade, a locked stage pressed on the map, money paid for a video.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/input/InputState.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/UI.h"
#include "progress/StoreKeys.h"
#include "shared/Toast.h"

namespace sr {
namespace {

struct ToastTest : ::testing::Test {
  std::unique_ptr<GameSession> session;
  void Open(const char* scene) {
    Options o;
    o.headless = true;
    o.store = ":memory:";
    o.scene = scene;
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.ads = "off";
    session = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    Frames(5);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Step();
  }
  void Click(const std::string& path) {
    InputEvent e;
    e.type = InputEvent::Type::UiClick;
    e.text = path;
    InputState::Get().Queue(e);
    Frames(3);
  }
  std::string Shown() {
    SceneObject* p = Scenes::Find("ToastCanvas/Panel");
    if (!p || !p->activeInHierarchy()) return "";
    return Scenes::Find("ToastCanvas/Panel/Text")->GetComponent<TextLabel>()->text;
  }
};

TEST_F(ToastTest, TheGarageSaysWhatABuyOrATradeDidAndTheLineGoesAfterAFewSeconds) {
  Open("mainmenu");
  ProgressStore::SetInt(kMoney, 100);
  Click("MenuCanvas/MainPanel/GarageButton");
  Click("MenuCanvas/GaragePanel/Tiles/Tile2");
  Click("MenuCanvas/GaragePanel/Details2/Lock2/BuyButton2");
  EXPECT_NE(Shown().find("Not enough money"), std::string::npos) << Shown();
  Click("ConverterCanvas/ConverterPanel/Convertor1Button");
  EXPECT_NE(Shown().find("Not enough gold"), std::string::npos) << Shown();
  ProgressStore::SetInt(kGold, 5);
  Click("ConverterCanvas/ConverterPanel/Convertor1Button");
  EXPECT_EQ(Shown(), "+$10 for 1 gold");
  ProgressStore::SetInt(kMoney, 1000000);
  Click("ConverterCanvas/ConverterPanel/CloseButton");
  Click("MenuCanvas/GaragePanel/Details2/Lock2/BuyButton2");
  EXPECT_NE(Shown().find("Car 2 is yours"), std::string::npos) << Shown();
  Frames(static_cast<int>(Toast::instance->seconds * 60) + 5);
  EXPECT_EQ(Shown(), "");
}

TEST_F(ToastTest, ALockedStagePressedSaysWhichWinOpensIt) {
  Open("MAPPING");
  Click("MapCanvas/ModePanel/CareerButton");
  Click("MapCanvas/EnvironmentMap/Environment1");
  Click("MapCanvas/StagePanel1/Stages/Stage2");
  EXPECT_EQ(Shown(), "Win stage 1 to open stage 2");
  EXPECT_EQ(Scenes::activeIndex(), 1) << "and nothing else happens";
}

}  // namespace
}  // namespace sr
