// Rules a player must not be able to break, played through the real menus with input scripts
// in the game's own session, headless: level clocks, free-ride pay, padlocked stages and cars,
// and the random level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "log_lines.h"
#include "modes/TimeManager.h"
#include "modes/TimeOUt.h"
#include "platform/ProgressStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/UI.h"
#include "progress/StoreKeys.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

// A fresh store opens on the name entry; every script starts by answering it.
constexpr const char* kNameEntry =
    "0.2 click MenuCanvas/NamePanel/NameField\n"
    "0.3 text Max\n"
    "0.5 click MenuCanvas/NamePanel/OkButton\n";

// From the main menu to the level list and onto level N, then back to the menu from its pause
// panel once the race has started. t is the script time of the first click.
std::string PlayLevelAndLeave(double t, int level) {
  auto at = [&](double dt) { return std::to_string(t + dt) + " "; };
  return at(0) + "click MenuCanvas/MainPanel/RacesButton\n" + at(0.3) + "click MenuCanvas/RacePanel/CheckpointButton\n" +
         at(0.6) + "click MenuCanvas/NormalRacingPanel/Level" + std::to_string(level) + "\n" + at(0.9) +
         "wait DriveCanvas/PauseButton\n" + at(1.5) + "click DriveCanvas/PauseButton\n" + at(1.8) +
         "click DriveCanvas/PausePanel/MainMenu\n" + at(2.1) + "wait MenuCanvas/MainPanel/RacesButton\n";
}

class MenuRules : public ::testing::Test {
 protected:
  std::string scriptPath;
  std::unique_ptr<GameSession> session;
  testkit::LogLines log;

  void TearDown() override {
    session.reset();
    if (!scriptPath.empty()) fs::remove(scriptPath);
  }

  void Start(const std::string& script, std::vector<std::pair<std::string, int>> presets, bool autoplay = false,
             unsigned long long seed = 1) {
    session.reset();
    scriptPath = (fs::temp_directory_path() / ("stagerush_menu_rules_" + std::to_string(::getpid()) + ".txt")).string();
    std::ofstream(scriptPath) << kNameEntry << script;
    Options o;
    o.headless = true;
    o.store = ":memory:";
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.ads = "off";
    o.inputScript = scriptPath;
    o.autoplay = autoplay;
    o.seed = seed;
    o.presetInts = std::move(presets);
    session = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
  }

  // Steps frames until done() holds; false when the game seconds run out first.
  bool Until(const std::function<bool()>& done, double seconds) {
    for (long long f = 0; f < static_cast<long long>(seconds * 60); ++f) {
      if (!session->Step()) return false;
      if (done()) return true;
    }
    return false;
  }
  void Seconds(double s) {
    Until([] { return false; }, s);
  }

  static bool Shown(const char* path) {
    SceneObject* o = Scenes::Find(path);
    return o && o->activeInHierarchy();
  }
};

int ClockSeconds(const TimeOUt& clock) { return clock.min * 60 + clock.sec; }

TEST_F(MenuRules, EachLevelRunsOnItsOwnClockWhateverWasPlayedBefore) {
  // Levels 7, 1 and 10 in a row: environments 2, 1 and 5.
  const int levels[] = {7, 1, 10};
  std::string script;
  double t = 1.0;
  for (int level : levels) {
    script += PlayLevelAndLeave(t, level);
    t += 2.6;
  }
  Start(script, {{kUnlockedFunction, 9}});
  // Each button shows the clock its level will run on.
  std::vector<std::string> shown;
  for (int level : levels) {
    SceneObject* label = Scenes::Find("MenuCanvas/NormalRacingPanel/Level" + std::to_string(level) + "/Clock");
    ASSERT_TRUE(label && label->GetComponent<TextLabel>()) << level;
    shown.push_back(label->GetComponent<TextLabel>()->text);
  }
  struct Seen {
    int scene, clock, ownClock, gamelevel;
  };
  std::vector<Seen> seen;
  int last = 0;
  Until([&] {
    const int index = Scenes::activeIndex();
    if (index != last && index >= 2 && index <= 6) {
      auto* clock = Scenes::FindComponent<TimeOUt>();
      auto* table = Scenes::FindComponent<TimeManager>();
      const int level = ProgressStore::GetInt(kGamelevel);
      if (clock && table && level >= 1 && level <= static_cast<int>(table->min.size()))
        seen.push_back({index, ClockSeconds(*clock),
                        table->min[static_cast<size_t>(level - 1)] * 60 + table->sec[static_cast<size_t>(level - 1)],
                        level});
    }
    last = index;
    return seen.size() == 3 && index == 0;
  }, 60);
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "level " << levels[i]);
    EXPECT_EQ(seen[i].gamelevel, levels[i]);
    EXPECT_EQ(seen[i].scene, (levels[i] - 1) % 5 + 2) << "the level's environment";
    EXPECT_EQ(seen[i].clock, seen[i].ownClock) << "the clock calibrated for this level";
    const int c = seen[i].clock;
    EXPECT_EQ(shown[i], std::to_string(c / 60) + ":" + (c % 60 < 10 ? "0" : "") + std::to_string(c % 60))
        << "as its button said";
  }
  EXPECT_LT(seen[2].clock, seen[1].clock) << "level 10 is on a tighter clock than level 1";
}

TEST_F(MenuRules, AFreeRidePaysTheFreeRideAmountAndItsButtonsLeadBackToTheMap) {
  // Level 9 picked and left, then a free ride on the map; the bot drives and takes NEXT.
  const std::string script = PlayLevelAndLeave(1.0, 9) +
                             "3.5 click MenuCanvas/MainPanel/PlayButton\n"
                             "3.8 wait MapCanvas/ModePanel/FreeButton\n"
                             "4.1 click MapCanvas/ModePanel/FreeButton\n"
                             "4.4 click MapCanvas/EnvironmentMap/Environment2\n";
  Start(script, {{kUnlockedFunction, 9}}, /*autoplay=*/true);
  bool rode = false;
  ASSERT_TRUE(Until([&] {
    rode = rode || Scenes::activeIndex() == 3;
    return rode && Scenes::activeIndex() == 1;
  }, 240)) << "the free ride's NEXT leads to the map";
  EXPECT_EQ(ProgressStore::GetInt(kMoney), 50);
  EXPECT_EQ(ProgressStore::GetInt(kGold), 10);
  EXPECT_EQ(ProgressStore::GetInt(kUnlockedFunction), 9) << "level progress untouched";
}

TEST_F(MenuRules, AStagePanelShowsItsTruePadlocksAndALockedStageDoesNotStart) {
  // Environment 1 played through; environment 2 has three stages open. The map opens on 1.
  const std::string script =
      "1.0 click MenuCanvas/MainPanel/PlayButton\n"
      "1.3 wait MapCanvas/ModePanel/CareerButton\n"
      "1.6 click MapCanvas/ModePanel/CareerButton\n"
      "1.9 click MapCanvas/EnvironmentMap/Environment2\n"
      "2.5 click MapCanvas/StagePanel2/Stages/Stage9\n"  // greyed: a finger does nothing
      "3.5 click MapCanvas/StagePanel2/Stages/Stage8\n";
  Start(script, {{kLocation, 1}, {EnvironmentLevelUnlockedKey(1), 5}, {EnvironmentLevelUnlockedKey(2), 3}});
  Seconds(2.3);
  ASSERT_TRUE(Shown("MapCanvas/StagePanel2"));
  for (auto [stage, covered] : {std::pair{7, false}, std::pair{8, false}, std::pair{9, true}, std::pair{10, true}}) {
    EXPECT_EQ(Shown(("MapCanvas/StagePanel2/Stages/Cover" + std::to_string(stage)).c_str()), covered) << stage;
    auto* card = Scenes::Find("MapCanvas/StagePanel2/Stages/Stage" + std::to_string(stage))->GetComponent<Button>();
    EXPECT_EQ(card->interactable, !covered) << stage;
  }
  Seconds(1);
  EXPECT_EQ(Scenes::activeName(), "MAPPING") << "stage 9 is locked";
  ASSERT_TRUE(Until([] { return Scenes::activeName() == "RACE 01"; }, 3));
  EXPECT_EQ(ProgressStore::GetInt(kSpawnpoint), 8);
}

TEST_F(MenuRules, ALockedCarCannotBeSelectedAndAnUnownedChoiceDrivesTheBestCarOwned) {
  // SELECT under car 3's padlock, pressed as keyboard focus and Enter press it; then a level,
  // with car 7 chosen by hand in the store and car 4 bought.
  const std::string script =
      "1.0 click MenuCanvas/MainPanel/GarageButton\n"
      "1.3 click MenuCanvas/GaragePanel/Tiles/Tile3\n"
      "1.6 click MenuCanvas/GaragePanel/Details3/SelectButton\n";
  Start(script, {{PurchaseKey(4), 4}});
  Seconds(2);
  EXPECT_TRUE(Shown("MenuCanvas/GaragePanel/Details3/Lock3"));
  EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), 1) << "car 3 is not owned";
  EXPECT_EQ(log.Count("car 3 is not owned: not selected"), 1);

  Start(PlayLevelAndLeave(1.0, 1), {{kPlayerCarSelection, 7}, {PurchaseKey(4), 4}});
  ASSERT_TRUE(Until([] { return Scenes::activeIndex() == 2 && Scenes::Find("car1(Clone)"); }, 10));
  EXPECT_EQ(log.Count("car 7 is not owned: driving car 4"), 1);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), 4);
}

TEST_F(MenuRules, RandomOpensAnOpenLevelOfARealEnvironmentNeverTheMap) {
  std::set<int> scenes;
  for (unsigned long long seed = 1; seed <= 6; ++seed) {
    Start("1.0 click MenuCanvas/MainPanel/RacesButton\n"
          "1.3 click MenuCanvas/RacePanel/CheckpointButton\n"
          "1.6 click MenuCanvas/NormalRacingPanel/RandomButton\n",
          {{kUnlockedFunction, 9}}, false, seed);
    ASSERT_TRUE(Until([] { return Scenes::activeIndex() != 0; }, 5)) << "seed " << seed;
    const int index = Scenes::activeIndex();
    scenes.insert(index);
    EXPECT_GE(index, 2) << "seed " << seed;
    EXPECT_LE(index, 6) << "seed " << seed;
    EXPECT_EQ(ProgressStore::GetInt(kLocation), index - 1) << "seed " << seed;
    EXPECT_EQ((ProgressStore::GetInt(kGamelevel) - 1) % 5 + 2, index) << "the level belongs to the scene";
  }
  EXPECT_GE(scenes.size(), 3u) << "more than one environment comes up";
}

}  // namespace
}  // namespace sr
