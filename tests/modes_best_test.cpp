// Best times and ghosts of the checkpoint levels, the free-ride layouts and the circuits, over
// the generated scenes with the bot driving: a win keeps its time and its run, the next attempt
// races that run, a slower win keeps the best, and a moved road or "GhostsOff" shows no ghost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "log_lines.h"
#include "temp_folder.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "race/GhostRun.h"
#include "shared/RaceController.h"

namespace sr {
namespace {

struct Race {
  const char* name;
  const char* scene;
  std::vector<std::pair<std::string, int>> presets;
  const char* bestKey;
  const char* ghostKey;
  const char* road;  // the road the race drives on
  bool stopwatch;    // the win panel's TIME is the stopwatch's saved reading
};

const Race kRaces[] = {
    {"CheckpointLevel", "4", {{"PlayerMode", 2}, {"location", 4}, {"EnvironmentLevel3", 1}, {"Gamelevel", 3}},
     "BestCourse3Level3", "course/3/3", "CompleteCheckPoint/Road", false},
    {"FreeRideLayout", "2", {{"PlayerMode", 1}, {"location", 1}, {"EnvironmentLevel1", 1}},
     "BestCourse1Layout2", "course/1/layout2", "Layout2/Road", false},
    {"Circuit", "10", {{"spawnpoint", 7}}, "BestCircuit2", "circuit/2", "Track/Road", true},
};

struct ModesBest : ::testing::TestWithParam<Race> {
  testkit::TempFolder folder;
  const std::string file = folder / "progress.db";
  testkit::LogLines log;

  Options Session() const {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.ads = "off";
    o.store = file;
    o.scene = GetParam().scene;
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.presetInts = GetParam().presets;
    return o;
  }

  static GhostRun* Run() { return Scenes::FindComponent<GhostRun>(); }
  static bool Over(GhostRun* run) {
    RaceController* gm = RaceController::Of(run->gamemanager.get());
    return gm && gm->raceOver();
  }
  // Steps until the race has ended and the ghost recorder has had its frame to see it.
  static void DriveToTheEnd(GameSession& s) {
    for (int f = 0; f < 60 * 200 && !Over(Run()); ++f) ASSERT_TRUE(s.Step());
    ASSERT_TRUE(Over(Run())) << "the bot did not finish";
    ASSERT_TRUE(s.Step());
  }
  static std::string BestLabel() { return Run()->bestLabel->text; }
};

TEST_P(ModesBest, AWinKeepsItsTimeAndRunTheNextAttemptRacesItAndOnlyAFasterWinReplacesIt) {
  const Race& race = GetParam();
  std::vector<GhostPose> first;
  {
    GameSession s(Session());
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    ASSERT_TRUE(Run());
    DriveToTheEnd(s);
    EXPECT_EQ(Run()->ghostKey(), race.ghostKey);
    ASSERT_TRUE(ProgressStore::HasFloat(race.bestKey));
    const float best = ProgressStore::GetFloat(race.bestKey);
    EXPECT_GT(best, 20.f);
    EXPECT_EQ(BestLabel(), "new best! " + GhostRun::BestText(best));
    if (race.stopwatch) {
      // The stopwatch as the car crossed reads as the best line below it.
      EXPECT_EQ(ProgressStore::GetString("playerTiming"), GhostRun::BestText(best));
    }
    first = Run()->recording();
  }
  {
    // A best no bot can beat: this win is slower and must leave it, and the first run, alone.
    GameSession s(Session());
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    ProgressStore::SetFloat(race.bestKey, 12.5f);
    for (int f = 0; f < 600; ++f) ASSERT_TRUE(s.Step());
    SceneObject* ghost = Run()->ghostCar();
    ASSERT_TRUE(ghost) << "no ghost of the first run";
    const size_t step = Run()->recording().size() - 1;
    ASSERT_LT(step, first.size());
    Vec3 d = ghost->transform().position() - first[step].position;
    EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0.01f) << "at step " << step;
    DriveToTheEnd(s);
    EXPECT_FLOAT_EQ(ProgressStore::GetFloat(race.bestKey), 12.5f);
    EXPECT_EQ(BestLabel(), "best 0:12.5");
  }
  {
    GameSession s(Session());
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    ProgressStore::SetInt("GhostsOff", 1);
    for (int f = 0; f < 60; ++f) ASSERT_TRUE(s.Step());
    EXPECT_FALSE(Run()->ghostCar()) << "a ghost with ghosts off";
  }
  {
    // The road moved since the run was kept: it would drive beside the new road, so it goes.
    GameSession s(Session());
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    ProgressStore::SetInt("GhostsOff", 0);
    SceneObject* road = Scenes::Find(race.road);
    ASSERT_TRUE(road);
    road->transform().Translate({0, 0, 3});
    for (int f = 0; f < 60; ++f) ASSERT_TRUE(s.Step());
    EXPECT_FALSE(Run()->ghostCar());
    const std::string dropped = std::string("ghost '") + race.ghostKey + "' dropped: the stage's layout changed";
    EXPECT_EQ(log.Count(dropped), 1) << dropped;
  }
}

INSTANTIATE_TEST_SUITE_P(Races, ModesBest, ::testing::ValuesIn(kRaces),
                         [](const ::testing::TestParamInfo<Race>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sr
