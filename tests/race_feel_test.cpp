// What a player feels of a race beyond the driving: every race kind pauses on Escape or P (a
// pad's Start and a phone's back key arrive as Escape), resumes on the same key, and a paused
// car's engine is silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/input/InputState.h"
#include "platform/Audio.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {
namespace {

struct RaceFeel : ::testing::TestWithParam<const char*> {
  std::unique_ptr<GameSession> session;
  void Open(const std::string& scene) {
    Options o;
    o.headless = true;
    o.store = ":memory:";
    o.scene = scene;
    if (scene == "RACE 01") o.stage = 3;
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.ads = "off";
    session = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Step();
  }
  void Tap(Key k) {
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = k;
    InputState::Get().Queue(down);
    Frames(1);
    InputEvent up = down;
    up.type = InputEvent::Type::KeyUp;
    InputState::Get().Queue(up);
    Frames(2);
  }
  AudioSource* Engine() {
    SceneObject* car = Scenes::Find("car1(Clone)");
    if (!car) return nullptr;
    for (AudioSource* s : car->GetComponents<AudioSource>())
      if (s->clip == "engine") return s;
    return nullptr;
  }
  bool Paused() {
    SceneObject* p = Scenes::Find("DriveCanvas/PausePanel");
    return p && p->activeInHierarchy() && Time::timeScale() == 0;
  }
};

TEST_P(RaceFeel, EscapeAndPPauseAndResumeAndAPausedEngineIsSilent) {
  Open(GetParam());
  Frames(480);  // past the countdown, driving
  AudioSource* engine = Engine();
  ASSERT_NE(engine, nullptr);
  EXPECT_GT(engine->volume, 0);
  for (Key k : {Key::Escape, Key::P}) {
    SCOPED_TRACE(k == Key::Escape ? "Escape" : "P");
    Tap(k);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(engine->volume, 0);
    Tap(k);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Time::timeScale(), 1);
    Frames(2);
    EXPECT_GT(engine->volume, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRaceKind, RaceFeel, ::testing::Values("RACE 01", "Environment 2", "Circuit 1"),
                         [](const auto& info) {
                           std::string n = info.param;
                           n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                           return n;
                         });

}  // namespace
}  // namespace sr
