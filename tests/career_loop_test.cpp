// The whole loop from a fresh store, as a player would go: name, settings, the map, two career
// stages driven by the bot, and back to the menu. The script is tests/scripts/career_loop.txt.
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

TEST(CareerLoop, NameSettingsTwoStagesAndBackToTheMenu) {
  sr::testkit::TempFolder folder;
  const std::string store = folder / "progress.db";
  const std::string script = std::string(STAGERUSH_SOURCE_DIR) + "/tests/scripts/career_loop.txt";
  int code = -1;
  std::string log = RunGame("--headless --autoplay --store '" + store + "' --input-script '" + script + "' --frames 15000", &code);
  ASSERT_EQ(code, 0) << log;
  auto get = [&](const char* key) {
    std::string v = RunGame("store --store '" + store + "' get " + key);
    if (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  };
  EXPECT_EQ(get("ProfileName"), "Max");
  EXPECT_EQ(get("CarControl"), "2");
  EXPECT_EQ(get("Sound"), "0.4");
  EXPECT_EQ(get("Batches"), "2");
  // Stage 1 and stage 2 prizes of RACE 01 on an empty balance.
  EXPECT_EQ(get("Money"), "350");
  EXPECT_EQ(get("Gold"), "4");
  EXPECT_GE(std::stoi("0" + get("EnvironmentLevel1Unlocked")), 3);
  EXPECT_EQ(get("DirectNext"), "0") << "the map took the direct return";

  size_t at = 0;
  for (const char* scene : {"scene 0 mainmenu", "scene 1 MAPPING", "scene 7 RACE 01", "scene 1 MAPPING",
                            "scene 7 RACE 01", "scene 0 mainmenu"}) {
    at = log.find(scene, at);
    ASSERT_NE(at, std::string::npos) << "no '" << scene << "' in order:\n" << log;
    at += 1;
  }
  EXPECT_NE(log.find("stage number1"), std::string::npos);
  EXPECT_NE(log.find("stage number2"), std::string::npos);
}

}  // namespace
