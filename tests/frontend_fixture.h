// Menu and map components built in code over a build list that names the game's scenes, so a
// button's scene change can be seen as the scene that opens next.
#pragma once
#include <chrono>
#include <string>
#include <thread>

#include "race_fixture.h"

namespace sr::fronttest {

inline const std::string kFrontendScenes = std::string(STAGERUSH_SOURCE_DIR) + "/tests/fixtures/scenes/frontend";

class FrontScene : public racetest::RaceScene {
 protected:
  void SetUp() override {
    RaceScene::SetUp();
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(kFrontendScenes, error)) << error;
  }

  // The scene that is open after a frame: a direct change lands at the start of the next one.
  std::string SceneAfterAFrame() {
    Frames(1);
    return rt.activeScene()->name();
  }
  // Loads behind the loading screen finish on a worker: step frames until the scene changes,
  // with a generous bound so a loaded machine is slow, not failing.
  std::string SceneAfterLoad() {
    const std::string before = rt.activeScene()->name();
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (rt.activeScene()->name() == before && !rt.failed() && std::chrono::steady_clock::now() < giveUp) {
      rt.Frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return rt.activeScene()->name();
  }

  Button* MakeButton(const std::string& name) { return Root(name)->AddComponent<Button>(); }
};

}  // namespace sr::fronttest
