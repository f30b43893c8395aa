// Scene changes from the menus: which chapter scene each stage opens, and that no change leaves
// the game paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Runtime.h"
#include "frontend/SceneChanger.h"
#include "frontend/PLay.h"
#include "progress/ChapterProgress.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {
namespace {

// Each test starts in build scene 0 with an added "Buttons" object to carry the component under
// test.
struct SceneChangeTest : ::testing::Test {
  Runtime rt;
  // Belongs to the scene OpenMenu opened, so it is stale after a change of scene until OpenMenu
  // runs again.
  SceneObject* menu = nullptr;
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
    OpenMenu();
  }
  void OpenMenu() {
    std::string error;
    ASSERT_TRUE(rt.OpenScene(0, error)) << error;
    menu = rt.activeScene()->AddRoot(std::make_unique<SceneObject>("Buttons"));
  }
  // Paused, as from a pause panel, when the button is pressed.
  void PressPaused(auto press) {
    // Game time stands still when the button is pressed, so the change has to go through in a
    // frame that adds none, and a scale of 1 afterwards must come from the change itself.
    Time::SetTimeScale(0);
    press();
    rt.Frame(1.0 / 60);
    ASSERT_FALSE(rt.failed()) << rt.fatalError();
  }
};

TEST_F(SceneChangeTest, EachStageOpensItsChapterAndRecordsItForRetry) {
  struct Case {
    void (PLay::*press)();
    int stored;  // "spawnpoint" afterwards; 9 was there before
    const char* scene;
  };
  for (const Case c : {Case{&PLay::Firstpoint, 1, "RACE 01"}, Case{&PLay::Fifthteenpoint, 15, "RACE 01"},
                       Case{&PLay::SixteenthPoint, 16, "Race 02"}, Case{&PLay::TwentyThird, 23, "Race 02"},
                       Case{&PLay::GameRestart, 9, "RACE 01"}, Case{&PLay::LoadSecondLevel, 9, "Race 02"}}) {
    OpenMenu();
    for (int s = 1; s < 23; ++s) ChapterProgress::RecordWin(s);  // every stage open
    ProgressStore::SetInt("spawnpoint", 9);
    PLay* stages = menu->AddComponent<PLay>();
    PressPaused([&] { (stages->*c.press)(); });
    EXPECT_EQ(Scenes::activeName(), c.scene) << "stage " << c.stored;
    EXPECT_EQ(ProgressStore::GetInt("spawnpoint"), c.stored);
    EXPECT_EQ(ProgressStore::GetInt("scene"), Scenes::IndexOf(c.scene)) << "stage " << c.stored;
    EXPECT_EQ(Time::timeScale(), 1.f) << "stage " << c.stored;
  }
}

TEST_F(SceneChangeTest, ALockedStageStartsByNoPress) {
  OpenMenu();
  ChapterProgress::RecordWin(1);  // stage 2 open, stage 3 not
  ProgressStore::SetInt("spawnpoint", 2);
  PLay* stages = menu->AddComponent<PLay>();
  for (auto press : {&PLay::threepoint, &PLay::Tenpoint, &PLay::TwentyThird}) {
    PressPaused([&] { (stages->*press)(); });
    EXPECT_EQ(Scenes::activeName(), "mainmenu");
    EXPECT_EQ(ProgressStore::GetInt("spawnpoint"), 2);
  }
  PressPaused([&] { stages->secondpoint(); });
  EXPECT_EQ(Scenes::activeName(), "RACE 01");
}

TEST_F(SceneChangeTest, MenuSceneChangesRestoreTheTimeScale) {
  SceneChanger* changer = menu->AddComponent<SceneChanger>();
  PressPaused([&] { changer->LoadScene(1); });
  EXPECT_EQ(Scenes::activeName(), "MAPPING");
  EXPECT_EQ(Time::timeScale(), 1.f);

  // The first changer went with the menu scene, so the second press needs a new one in the scene
  // now open.
  changer = rt.activeScene()->AddRoot(std::make_unique<SceneObject>("Buttons"))->AddComponent<SceneChanger>();
  PressPaused([&] { changer->LoadSceneNamed("mainmenu"); });
  EXPECT_EQ(Scenes::activeName(), "mainmenu");
  EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace sr
