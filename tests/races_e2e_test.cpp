// The checkpoint race and the rival race from a store set up by hand to payout, driven by the bot
// in the real game binary; and a parked car that runs out of time.
#include <gtest/gtest.h>

#include "game_process.h"
#include "temp_folder.h"
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "app/GameSession.h"
#include "modes/GameManager.h"
#include "modes/GameManagerFly.h"
#include "modes/TimeOUt.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"

namespace {

namespace fs = std::filesystem;

using sr::testkit::RunGame;

struct RacesE2E : ::testing::Test {
  sr::testkit::TempFolder folder;
  const std::string store = folder / "progress.db";
  void Remove() {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
  }
  void Set(const std::string& key, int value) {
    int code = -1;
    std::string out = RunGame("store --store '" + store + "' set '" + key + "' " + std::to_string(value) + " --kind int", &code);
    ASSERT_EQ(code, 0) << out;
  }
  std::string Get(const std::string& key) {
    std::string v = RunGame("store --store '" + store + "' get '" + key + "'");
    if (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
  std::string Race(const std::string& scene) {
    int code = -1;
    // Long enough for the slowest course, its result six seconds on, and the bot's answer.
    std::string log = RunGame("--headless --ads off --store '" + store + "' --scene " + scene + " --autoplay --frames 9000", &code);
    EXPECT_EQ(code, 0) << log;
    return log;
  }
};

TEST_F(RacesE2E, ACareerCheckpointRaceWonAtLevelThreePaysByLevelAndKeepsTheUnlockMark) {
  for (int level : {3, 6}) {
    SCOPED_TRACE(level);
    Remove();
    Set("PlayerMode", 2);
    Set("location", 3);
    Set("EnvironmentLevel3", 2);
    Set("Gamelevel", level);
    Set("UnlockedFunction", 5);
    std::string log = Race("4");
    EXPECT_NE(log.find("win the match"), std::string::npos) << log;
    EXPECT_EQ(log.find("Loss the match"), std::string::npos) << log;
    // The prize, and 50 for each of the course's four checkpoints.
    EXPECT_EQ(Get("Money"), std::to_string(50 * level + 50 + 4 * 50));
    EXPECT_EQ(Get("Gold"), std::to_string(10 * level + 10));
    EXPECT_EQ(Get("UnlockedFunction"), level == 3 ? "5" : "6");
  }
}

TEST_F(RacesE2E, ARivalRaceWonOnStageSevenPaysTheFixedPrizeAndSavesTheStopwatch) {
  Set("spawnpoint", 7);
  std::string log = Race("9");
  EXPECT_NE(log.find("stage number7"), std::string::npos) << log;
  EXPECT_EQ(Get("Money"), "5");
  EXPECT_EQ(Get("Gold"), "10");
  EXPECT_EQ(Get("Unlocked"), "8");
  EXPECT_EQ(Get("PlayerProfileLevel"), "7");
  // Minutes, seconds and tenths as the stopwatch showed them; a lap takes about a minute.
  std::string timing = Get("playerTiming");
  EXPECT_TRUE(std::regex_match(timing, std::regex("[01]:[0-5][0-9]\\.[0-9]"))) << timing;
}

TEST(RacesParked, AParkedCarLosesOnTheClockWhichThenReadsZeroAndKeepsNoBest) {
  sr::Options o;
  o.headless = true;
  o.store = ":memory:";
  o.scene = "4";
  o.scenesDir = STAGERUSH_SCENES_DIR;
  o.ads = "off";
  o.presetInts = {{"PlayerMode", 2}, {"location", 3}, {"EnvironmentLevel3", 2}, {"Gamelevel", 3}};
  sr::GameSession session(o);
  std::string error;
  ASSERT_TRUE(session.Start(error)) << error;
  auto* gm = sr::Scenes::FindComponent<sr::GameManagerFly>();
  auto* clock = sr::Scenes::FindComponent<sr::TimeOUt>();
  ASSERT_TRUE(gm && clock);
  for (int f = 0; f < 60 * 180 && !gm->iswin; ++f) session.Step();
  ASSERT_TRUE(gm->iswin);
  for (int f = 0; f < 60; ++f) session.Step();
  EXPECT_TRUE(gm->failpanel->activeSelf());
  EXPECT_FALSE(gm->WinningPanel->activeSelf());
  EXPECT_EQ(clock->Timetext->text, "0:00");
  EXPECT_FALSE(sr::ProgressStore::HasFloat("BestCourse3Level3")) << "a lost race kept a best time";
}

}  // namespace

namespace {

// Holding reverse at GO, or not touching the car at all, on each circuit: the finish line lies
// a few dozen metres behind the grid, yet the race is lost to the rivals and pays nothing.
TEST(RacesCheats, ReversingFromGoOrStandingStillWinsNoCircuit) {
  for (const char* driver : {"reverse", "parked"}) {
    for (const char* scene : {"9", "10", "11"}) {
      SCOPED_TRACE(std::string(driver) + " on scene " + scene);
      sr::Options o;
      o.headless = true;
      o.autoplay = true;
      o.driver = driver;
      o.store = ":memory:";
      o.scene = scene;
      o.scenesDir = STAGERUSH_SCENES_DIR;
      o.ads = "off";
      o.presetInts = {{"spawnpoint", 7}};
      sr::GameSession session(o);
      std::string error;
      ASSERT_TRUE(session.Start(error)) << error;
      auto* gm = sr::Scenes::FindComponent<sr::GameManager>();
      ASSERT_TRUE(gm);
      for (int f = 0; f < 60 * 240 && !gm->outcome().over(); ++f) session.Step();
      EXPECT_TRUE(gm->outcome().lost()) << "won in " << gm->outcome().time << " s";
      for (int f = 0; f < 60 * 5; ++f) session.Step();
      EXPECT_EQ(sr::ProgressStore::GetInt("Gold"), 0);
      EXPECT_EQ(sr::ProgressStore::GetInt("PlayerProfileLevel"), 0);
      EXPECT_FALSE(sr::ProgressStore::HasFloat("BestCircuit" + std::to_string(std::stoi(scene) - 8)));
    }
  }
}

}  // namespace
