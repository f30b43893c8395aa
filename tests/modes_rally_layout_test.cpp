// Rally stage layouts: exactly which stage objects each stored stage brings to life, in which
// order, and the second chapter's camera swap and buttons.
#include <gtest/gtest.h>

#include <climits>

#include "modes/GameRallyChapterTwo.h"
#include "modes/gameRally.h"
#include "platform/Component.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

// Records the order in which stage objects come to life.
std::vector<std::string>* gWoken = nullptr;
// Awake runs when an object first becomes active, so the log holds activation order. The log is
// reached through a global because AddComponent is given no arguments to pass it in.
class WakeProbe : public Component {
 public:
  void Awake() override {
    if (gWoken) gWoken->push_back(object().name());
  }
};

struct RallyTest : RaceScene {
  std::vector<std::string> woken;
  void SetUp() override {
    RaceScene::SetUp();
    gWoken = &woken;
  }
  // The pointer is cleared before the scene is torn down, so nothing that wakes during the
  // teardown is logged and the global never outlives the vector it points to.
  void TearDown() override {
    gWoken = nullptr;
    RaceScene::TearDown();
  }
  // The object must be inactive before the probe is added. On an active one the probe would wake
  // at once and log a name the stage never chose.
  SceneObject* StageObject(const std::string& name) {
    SceneObject* o = Root(name, false);
    o->AddComponent<WakeProbe>();
    return o;
  }
  void BuildRally() {
    Make<gameRally>("Rally", [&](gameRally& g) {
      for (int n = 1; n <= 23; ++n) {
        const std::string s = std::to_string(n);
        g.point[static_cast<size_t>(n - 1)] = StageObject("point" + s);
        g.triggerlevel[static_cast<size_t>(n - 1)] = StageObject("triggerlevel" + s);
        g.levelacids[static_cast<size_t>(n - 1)] = StageObject("levelacids" + s);
      }
    });
    Frames(1);
  }
};

// Level objects come first, then the point, then the trigger. Most stages also wake a neighbour's
// level object, before or after their own: stage 2 wakes 3 then 2, stage 3 wakes 3 then 4. Stages
// 0 and 24 lie just outside the range and wake nothing.
TEST_F(RallyTest, EachStageActivatesItsObjectsInOrder) {
  struct Case { int stage; std::vector<std::string> woken; };
  const Case cases[] = {
      {1, {"levelacids1", "point1", "triggerlevel1"}},
      {2, {"levelacids3", "levelacids2", "point2", "triggerlevel2"}},
      {3, {"levelacids3", "levelacids4", "point3", "triggerlevel3"}},
      {22, {"levelacids23", "levelacids22", "point22", "triggerlevel22"}},
      {21, {"levelacids21", "levelacids22", "point21", "triggerlevel21"}},
      {23, {"levelacids23", "point23", "triggerlevel23"}},
      {0, {}},
      {24, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // All cases build into one scene, so names logged by the case before have to be dropped first.
    woken.clear();
    ProgressStore::SetInt("spawnpoint", c.stage);
    BuildRally();
    EXPECT_EQ(woken, c.woken);
  }
}

struct ChapterTwoTest : RallyTest {
  SceneObject *raceCam = nullptr, *introCam = nullptr;
  void Build() {
    raceCam = Root("CamDrive", false);
    introCam = Root("Camera2");
    Make<GameRallyChapterTwo>("Rally2", [&](GameRallyChapterTwo& g) {
      for (int i = 0; i < 8; ++i) g.point[static_cast<size_t>(i)] = StageObject("point" + std::to_string(i + 1));
      g.CamDrive = raceCam;
      g.Camera2 = introCam;
    });
    Frames(1);
  }
};

// The point's number is the stage less 15: stage 16 wakes point1, 19 point4 and 23 point8.
TEST_F(ChapterTwoTest, StagesSixteenToTwentyThreePickTheirStartPoint) {
  struct Case { int stage; std::vector<std::string> woken; };
  // The extremes of a stored int must not overflow on the way to an index.
  const Case cases[] = {{16, {"point1"}}, {19, {"point4"}}, {23, {"point8"}}, {15, {}},
                        {0, {}},          {24, {}},          {INT_MIN, {}},     {INT_MAX, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    woken.clear();
    ProgressStore::SetInt("spawnpoint", c.stage);
    Build();
    EXPECT_EQ(woken, c.woken);
  }
}

TEST_F(ChapterTwoTest, TheRaceCameraTakesOverAfterAFifthOfASecond) {
  Build();
  Seconds(0.15);
  EXPECT_TRUE(Shown(introCam));
  EXPECT_FALSE(Shown(raceCam));
  Seconds(0.1);
  EXPECT_FALSE(Shown(introCam));
  EXPECT_TRUE(Shown(raceCam));
}

TEST_F(ChapterTwoTest, ButtonsFromThePausePanelLeaveTheNextSceneRunning) {
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(std::string(STAGERUSH_SCENES_DIR), error)) << error;
  Build();
  // The component is looked up by name because Build keeps no pointer to it. It must not be used
  // after the next frame, when the main menu has replaced its scene.
  auto* rally = Scenes::Find("Rally2")->GetComponent<GameRallyChapterTwo>();
  Time::SetTimeScale(0);
  rally->Mainmenu();
  EXPECT_EQ(Time::timeScale(), 1);
  Frames(1);
  ASSERT_FALSE(rt.failed()) << rt.fatalError();
  EXPECT_EQ(Scenes::activeName(), "mainmenu");
}

}  // namespace
}  // namespace sr::racetest
