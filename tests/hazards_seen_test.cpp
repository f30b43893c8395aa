// Hazards a player can see coming: a warning board ahead of every hazard on its side of the
// road, the fail panel saying a wreck was a wreck and a clock run out was that, and a fast car
// that wins without a wreck on the line the first car drives.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "platform/ProgressStore.h"
#include "platform/RoadBuilder.h"
#include "platform/RoadPlacer.h"
#include "platform/Rigidbody.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/VehicleController.h"
#include "shared/RaceController.h"

namespace sr {
namespace {

// Of the hazards under `parent` (names starting with `prefix`): how many have a board that starts
// "Warning" among their siblings, on the same road, 40-90 m before them and on their side, no
// nearer the centre line than they are. Returns the number of hazards.
int CheckBoards(SceneObject* parent, const std::string& prefix) {
  int hazards = 0;
  for (const auto& h : parent->children()) {
    if (h->name().rfind(prefix, 0) != 0) continue;
    ++hazards;
    const RoadPlacer* at = h->GetComponent<RoadPlacer>();
    bool warned = false;
    for (const auto& w : parent->children()) {
      const RoadPlacer* sign = w->name().rfind("Warning", 0) == 0 ? w->GetComponent<RoadPlacer>() : nullptr;
      if (!sign || sign->road.get() != at->road.get()) continue;
      const float ahead = at->distance - sign->distance;
      warned |= ahead >= 40 && ahead <= 90 && sign->lateral * at->lateral > 0 &&
                std::fabs(sign->lateral) >= std::fabs(at->lateral);
    }
    EXPECT_TRUE(warned) << parent->path() << "/" << h->name() << " at " << at->distance << " m, "
                        << at->lateral << " m across, has no board ahead on its side";
  }
  return hazards;
}

TEST(HazardsSeen, EveryHazardOfEveryStageAndCourseHasAWarningBoardAheadOnItsSide) {
  Runtime rt;
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
  int blocks = 0, barrels = 0;
  for (int scene : {7, 8}) {
    ASSERT_TRUE(rt.OpenScene(scene, error)) << error;
    for (int n = 1; n <= 23; ++n)
      if (SceneObject* props = rt.activeScene()->FindPath("Props" + std::to_string(n)))
        blocks += CheckBoards(props, "Hazard");
  }
  for (int scene = 2; scene <= 6; ++scene) {
    ASSERT_TRUE(rt.OpenScene(scene, error)) << error;
    SceneObject* hazards = rt.activeScene()->FindPath("CompleteCheckPoint/Hazards");
    ASSERT_TRUE(hazards) << scene;
    barrels += CheckBoards(hazards, "Barrel");
  }
  EXPECT_GT(blocks, 23) << "the stages have hazard blocks";
  EXPECT_EQ(barrels, 5 * 10);
}

struct Wreck {
  const char* name;
  const char* scene;
  std::vector<std::pair<std::string, int>> presets;
  const char* hazard;  // what the car is driven into
  const char* title;   // the fail panel after the wreck
  const char* note;
  const char* clockTitle;  // the fail panel after the clock ran out
};

void PrintTo(const Wreck& w, std::ostream* os) { *os << w.name; }

const Wreck kWrecks[] = {
    {"ChapterBlock", "RACE 01", {{"spawnpoint", 1}}, "Props1/Hazard1", "WRECKED", "you hit a hazard block",
     "TIME UP"},
    {"CheckpointBarrel", "4", {{"PlayerMode", 2}, {"location", 3}, {"EnvironmentLevel3", 3}, {"Gamelevel", 3}},
     "CompleteCheckPoint/Hazards/Barrel00", "WRECKED", "you hit a hazard barrel", "OUT OF TIME"},
};

struct HazardWreck : ::testing::TestWithParam<Wreck> {
  std::unique_ptr<GameSession> session;
  void Open(bool autoplay) {
    Options o;
    o.headless = true;
    o.store = ":memory:";
    o.scene = GetParam().scene;
    o.presetInts = GetParam().presets;
    o.autoplay = autoplay;
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.ads = "off";
    session = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
  }
  void RunFor(float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) session->Step();
  }
  static std::string Text(const char* path) {
    SceneObject* o = Scenes::Find(std::string("DriveCanvas/FailPanel/") + path);
    TextLabel* l = o ? o->GetComponent<TextLabel>() : nullptr;
    return l ? l->text : std::string("(no ") + path + ")";
  }
  static RaceController* Controller() { return RaceController::Of(RaceController::On("GameManager")); }
};

TEST_P(HazardWreck, TheFailPanelSaysAWreckWasAWreckAndARunOutClockWasThat) {
  const Wreck& w = GetParam();
  ASSERT_NO_FATAL_FAILURE(Open(false));
  RunFor(5.5f);
  SceneObject* hazard = Scenes::Find(w.hazard);
  SceneObject* car = Scenes::Find("car1(Clone)");
  ASSERT_TRUE(hazard && car);
  // Aimed at the hazard from 12 m away at 70 km/h.
  Vec3 at = hazard->transform().position();
  Vec3 fwd = hazard->transform().forward();
  auto* vc = car->GetComponent<VehicleController>();
  vc->ResetPose(at - fwd * 12.f + Vec3{0, 0.3f, 0}, hazard->transform().rotation());
  session->Step();
  vc->body()->SetVelocity(fwd * (70 / 3.6f));
  RunFor(4);
  ASSERT_TRUE(Controller()->outcome().lost()) << "the car never hit " << w.hazard;
  SceneObject* panel = Scenes::Find("DriveCanvas/FailPanel");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Text("Title"), w.title);
  EXPECT_EQ(Text("Note"), w.note);

  // Parked until the clock runs out: the panel's own words.
  ASSERT_NO_FATAL_FAILURE(Open(false));
  for (int f = 0; f < 60 * 200 && !Controller()->outcome().over(); ++f) session->Step();
  ASSERT_TRUE(Controller()->outcome().lost());
  RunFor(1.5f);
  EXPECT_EQ(Text("Title"), w.clockTitle);
  EXPECT_EQ(Text("Note"), "the clock ran out");
}

INSTANTIATE_TEST_SUITE_P(Races, HazardWreck, ::testing::ValuesIn(kWrecks),
                         [](const ::testing::TestParamInfo<Wreck>& i) { return std::string(i.param.name); });

// The fastest car, driven by the bot on the line it drives the first car on: stages and a
// course with hazards near bends, won without a wreck.
TEST(HazardsSeen, TheFastestCarWinsStagesAndACourseWithoutAWreck) {
  struct Case {
    const char* scene;
    std::vector<std::pair<std::string, int>> presets;
  };
  const Case cases[] = {{"RACE 01", {{"spawnpoint", 7}}},
                        {"Race 02", {{"spawnpoint", 20}}},
                        {"6", {{"PlayerMode", 2}, {"location", 5}, {"EnvironmentLevel5", 5}, {"Gamelevel", 5}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.store = ":memory:";
    o.scene = c.scene;
    o.presetInts = c.presets;
    o.presetInts.insert(o.presetInts.end(), {{"PlayerCarSelection", 12}, {"Purchase 12", 12}});
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.ads = "off";
    GameSession session(o);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    RaceController* gm = RaceController::Of(RaceController::On("GameManager"));
    ASSERT_TRUE(gm);
    for (int f = 0; f < 60 * 200 && !gm->outcome().over(); ++f) ASSERT_TRUE(session.Step());
    EXPECT_TRUE(gm->outcome().won()) << "car 12 did not win";
    EXPECT_TRUE(Scenes::Find("car1(Clone)")) << "car 12 was wrecked";
  }
}

}  // namespace
}  // namespace sr
