// A chapter stage from launch to payout, driven by the bot in the real game binary, and a stage
// lost on the clock.
#include <gtest/gtest.h>

#include "game_process.h"
#include "temp_folder.h"
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using sr::testkit::RunGame;

struct ChapterE2E : ::testing::Test {
  sr::testkit::TempFolder folder;
  const std::string store = folder / "progress.db";
  std::string Get(const std::string& key) {
    std::string v = RunGame("store --store '" + store + "' get '" + key + "'");
    if (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
};

TEST_F(ChapterE2E, Stage7AutoplayedFromAFreshStorePaysItsPrize) {
  int code = -1;
  std::string log = RunGame("--headless --store '" + store + "' --scene 'RACE 01' --stage 7 --autoplay --frames 9000", &code);
  ASSERT_EQ(code, 0) << log;
  EXPECT_NE(log.find("stage number7"), std::string::npos) << log;
  // Stage 7's prizes from the RACE 01 scene file, on an empty balance.
  EXPECT_EQ(Get("Money"), "540");
  EXPECT_EQ(Get("Gold"), "5");
  EXPECT_EQ(Get("Unlocked"), "123");  // 23 x (7 - 2) + 7 + 1, "RACE 01" being build index 7
  EXPECT_EQ(Get("Batches"), "7");
  EXPECT_EQ(Get("scene"), "7");
  EXPECT_EQ(Get("spawnpoint"), "7");
}

TEST_F(ChapterE2E, AParkedCarLosesOnTheClockAndIsPaidNothing) {
  int code = -1;
  // Stage 1's limit is under a minute; nobody drives.
  std::string log = RunGame("--headless --store '" + store + "' --scene 'RACE 01' --stage 1 --frames 4200", &code);
  ASSERT_EQ(code, 0) << log;
  EXPECT_NE(log.find("loss the match"), std::string::npos) << log;
  EXPECT_EQ(log.find("stage number"), std::string::npos) << "no payout after a loss";
  EXPECT_EQ(Get("Money"), "");
  EXPECT_EQ(Get("Batches"), "");
}

}  // namespace

namespace {

// A won stage keeps its time and its run; a slower win later changes neither.
TEST_F(ChapterE2E, TheBestTimeOnlyImprovesAndItsGhostIsKept) {
  const std::string race = "--headless --ads off --store '" + store + "' --scene 'RACE 01' --stage 1 --autoplay --frames 4500";
  int code = -1;
  std::string log = RunGame(race, &code);
  ASSERT_EQ(code, 0) << log;
  float first = std::stof(Get("BestStage1"));
  EXPECT_GT(first, 10.f);
  RunGame("store --store '" + store + "' set BestStage1 12.5 --kind float");
  log = RunGame(race, &code);
  ASSERT_EQ(code, 0) << log;
  EXPECT_EQ(Get("BestStage1"), "12.5") << "a slower run kept over a faster best";
  EXPECT_EQ(log.find("dropped"), std::string::npos) << log;
}

}  // namespace
