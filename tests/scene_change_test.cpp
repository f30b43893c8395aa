// Scene changes from the menus: which chapter scene each stage opens, and that no change leaves
// the game paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Runtime.h"
#include "frontend/PLay.h"
#include "frontend/SceneChanger.h"
#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {
namespace {

struct SceneChangeTest : ::testing::Test {
  Runtime rt;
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
    Time::SetTimeScale(0);
    press();
    rt.Frame(1.0 / 60);
    ASSERT_FALSE(rt.failed()) << rt.fatalError();
  }
};

// Through the methods the map's stage buttons bind, first and last of each chapter.
TEST_F(SceneChangeTest, EachStageButtonOpensItsChapterAndRecordsItForRetry) {
  struct Case {
    const char* method;
    int stage;
    const char* scene;
  };
  for (const Case c : {Case{"Firstpoint", 1, "RACE 01"}, Case{"Fifthteenpoint", 15, "RACE 01"},
                       Case{"SixteenthPoint", 16, "Race 02"}, Case{"TwentyThird", 23, "Race 02"}}) {
    OpenMenu();
    PLay* buttons = menu->AddComponent<PLay>();
    const MethodInfo* m = ComponentRegistry::Get().Find("PLay")->FindMethod(c.method);
    ASSERT_NE(m, nullptr) << c.method;
    m->call(*buttons, BindingArg{});
    rt.Frame(1.0 / 60);
    ASSERT_FALSE(rt.failed()) << rt.fatalError();
    EXPECT_EQ(Scenes::activeName(), c.scene) << c.method;
    EXPECT_EQ(ProgressStore::GetInt("spawnpoint"), c.stage) << c.method;
    EXPECT_EQ(ProgressStore::GetInt("scene"), Scenes::IndexOf(c.scene)) << c.method;
  }
}

TEST_F(SceneChangeTest, MenuSceneChangesRestoreTheTimeScale) {
  SceneChanger* changer = menu->AddComponent<SceneChanger>();
  PressPaused([&] { changer->LoadScene(1); });
  EXPECT_EQ(Scenes::activeName(), "MAPPING");
  EXPECT_EQ(Time::timeScale(), 1.f);

  changer = rt.activeScene()->AddRoot(std::make_unique<SceneObject>("Buttons"))->AddComponent<SceneChanger>();
  PressPaused([&] { changer->LoadSceneNamed("mainmenu"); });
  EXPECT_EQ(Scenes::activeName(), "mainmenu");
  EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace sr
