// Medals: the rule that turns a win's time into bronze, silver or gold and keeps the best one;
// the buttons that show it; and races driven to the end, where the player model earns silver
// and only a better drive than it earns gold.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/UI.h"
#include "progress/Medal.h"
#include "race/RaceMedal.h"
#include "shared/RaceController.h"

namespace sr {
namespace {

TEST(MedalRules, AWinsTimeAgainstItsThresholdsAndAKeptMedalOnlyRises) {
  struct Case {
    float time, silver, gold;
    Medal want;
  };
  const Case cases[] = {
      {30.0f, 35.f, 32.f, Medal::Gold},   {32.0f, 35.f, 32.f, Medal::Gold},  // at the line counts
      {32.1f, 35.f, 32.f, Medal::Silver}, {35.0f, 35.f, 32.f, Medal::Silver},
      {35.1f, 35.f, 32.f, Medal::Bronze}, {10.0f, 0.f, 0.f, Medal::Bronze},  // uncalibrated: bronze only
      {10.0f, 35.f, 0.f, Medal::Silver},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Medals::ForWin(c.time, c.silver, c.gold), c.want) << c.time << " vs " << c.silver << "/" << c.gold;

  ProgressStore::DeleteAll();
  const std::string key = Medals::StageKey(7);
  EXPECT_EQ(key, "Medal Stage 7");
  EXPECT_EQ(Medals::Stored(key), Medal::None);
  EXPECT_EQ(Medals::Award(key, Medal::Silver), Medal::Silver);
  EXPECT_EQ(Medals::Award(key, Medal::Bronze), Medal::Silver) << "a slower win lowered the medal";
  EXPECT_EQ(ProgressStore::GetInt(key), 2);
  EXPECT_EQ(Medals::Award(key, Medal::Gold), Medal::Gold);
  ProgressStore::SetInt(key, 9);  // a hand-edited store
  EXPECT_EQ(Medals::Stored(key), Medal::Gold);
  EXPECT_EQ(Medals::CourseLevelKey(3, 8), "Medal Course 3 Level 8");
  EXPECT_EQ(Medals::CircuitKey(2), "Medal Circuit 2");
}

struct MedalButtons : ::testing::Test {
  Runtime rt;
  void Open(int index) {
    std::string error;
    ASSERT_TRUE(rt.OpenScene(index, error)) << error;
    rt.Frame(1.0 / 60);
  }
  void SetUp() override {
    ProgressStore::DeleteAll();
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
  }
  void Click(const std::string& path) {
    SceneObject* o = rt.activeScene()->FindPath(path);
    ASSERT_TRUE(o && o->GetComponent<Button>()) << path;
    o->GetComponent<Button>()->Click();
    rt.Frame(1.0 / 60);
  }
  // The disc of the button at path shows `m`, or is hidden for none.
  void ExpectMedal(const std::string& path, Medal m) {
    SceneObject* disc = rt.activeScene()->FindPath(path + "/Medal");
    ASSERT_TRUE(disc) << path;
    EXPECT_EQ(disc->activeSelf(), m != Medal::None) << path;
    if (m == Medal::None) return;
    EXPECT_EQ(disc->GetComponent<Image>()->color, Medals::Colour(m)) << path;
  }
};

// Neighbours and other places: a button wired to the wrong race shows a medal where none belongs.
TEST_F(MedalButtons, EachStageLevelAndCircuitButtonShowsItsOwnBestMedal) {
  ProgressStore::SetInt(Medals::StageKey(1), 3);
  ProgressStore::SetInt(Medals::StageKey(7), 1);
  ProgressStore::SetInt(Medals::CourseLevelKey(3, 3), 2);
  ProgressStore::SetInt(Medals::CircuitKey(2), 3);
  Open(1);
  Click("MapCanvas/ModePanel/CareerButton");
  for (auto [env, stage, m] : {std::tuple{1, 1, Medal::Gold}, {1, 2, Medal::None}, {2, 7, Medal::Bronze},
                               {2, 6, Medal::None}}) {
    const std::string panel = "MapCanvas/StagePanel" + std::to_string(env);
    Click("MapCanvas/EnvironmentMap/Environment" + std::to_string(env));
    ExpectMedal(panel + "/Stages/Stage" + std::to_string(stage), m);
    Click(panel + "/BackButton");
  }
  Open(0);
  Click("MenuCanvas/MainPanel/RacesButton");
  ExpectMedal("MenuCanvas/RacePanel/Circuit1", Medal::None);
  ExpectMedal("MenuCanvas/RacePanel/Circuit2", Medal::Gold);
  Click("MenuCanvas/RacePanel/CheckpointButton");
  ExpectMedal("MenuCanvas/NormalRacingPanel/Level3", Medal::Silver);
  ExpectMedal("MenuCanvas/NormalRacingPanel/Level8", Medal::None);  // environment 3 as well
}

struct Race {
  const char* name;
  const char* scene;
  std::vector<std::pair<std::string, int>> presets;
  const char* driver;
  const char* key;  // "" where the race earns no medal
  Medal want;
};

void PrintTo(const Race& r, std::ostream* os) { *os << r.name; }

const Race kRaces[] = {
    {"StageBot", "RACE 01", {{"spawnpoint", 1}}, "bot", "Medal Stage 1", Medal::Gold},
    {"StageModel", "RACE 01", {{"spawnpoint", 1}}, "human", "Medal Stage 1", Medal::Silver},
    {"LevelBot", "4", {{"PlayerMode", 2}, {"location", 3}, {"EnvironmentLevel3", 3}, {"Gamelevel", 3}}, "bot",
     "Medal Course 3 Level 3", Medal::Gold},
    {"LevelModel", "4", {{"PlayerMode", 2}, {"location", 3}, {"EnvironmentLevel3", 3}, {"Gamelevel", 3}}, "human",
     "Medal Course 3 Level 3", Medal::Silver},
    {"CircuitBot", "10", {{"spawnpoint", 7}}, "bot", "Medal Circuit 2", Medal::Gold},
    {"CircuitModel", "10", {{"spawnpoint", 7}}, "human", "Medal Circuit 2", Medal::Silver},
    {"FreeRide", "2", {{"PlayerMode", 1}, {"location", 1}, {"EnvironmentLevel1", 1}}, "bot", "", Medal::Gold},
};

struct MedalRace : ::testing::TestWithParam<Race> {
  std::unique_ptr<GameSession> session;
  RaceMedal* medal = nullptr;
  void Start() {
    const Race& r = GetParam();
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.driver = r.driver;
    o.ads = "off";
    o.store = ":memory:";
    o.scene = r.scene;
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.presetInts = r.presets;
    session = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    ASSERT_TRUE(session->Step());  // the components' start
    medal = Scenes::FindComponent<RaceMedal>();
    ASSERT_TRUE(medal);
  }
  const RaceOutcome& Outcome() const { return RaceController::Of(medal->gamemanager.get())->outcome(); }
  void DriveToTheEnd() {
    for (int f = 0; f < 60 * 200 && !Outcome().over(); ++f) ASSERT_TRUE(session->Step());
    ASSERT_TRUE(Outcome().won()) << "the " << GetParam().driver << " did not win";
    ASSERT_TRUE(session->Step());
  }
  std::string Shown() const { return medal->label->text; }
};

TEST_P(MedalRace, AWinEarnsTheMedalItsTimeIsWorthAndASlowerWinKeepsTheBetterOne) {
  const Race& r = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(medal->key(), r.key);
  DriveToTheEnd();
  if (!*r.key) {
    EXPECT_EQ(Shown(), "") << "a free ride earned a medal";
    return;
  }
  EXPECT_EQ(medal->earned(), r.want) << "won in " << Outcome().time << " s";
  EXPECT_EQ(Medals::Stored(r.key), r.want);
  EXPECT_EQ(Shown().rfind(std::string(Medals::Name(r.want)) + " MEDAL", 0), 0u) << Shown();
  if (r.want == Medal::Silver) {
    EXPECT_NE(Shown().find("gold: "), std::string::npos) << Shown();
  }

  // The same race again, worth only bronze now: the panel says bronze, the key keeps its medal.
  const Medal kept = Medals::Stored(r.key);
  ASSERT_NO_FATAL_FAILURE(Start());
  ProgressStore::SetInt(r.key, static_cast<int>(kept));
  medal->silverTimes = {1};
  medal->goldTimes = {1};
  DriveToTheEnd();
  EXPECT_EQ(medal->earned(), Medal::Bronze);
  EXPECT_EQ(Shown().rfind("BRONZE MEDAL   silver: ", 0), 0u) << Shown();
  EXPECT_EQ(Medals::Stored(r.key), kept);
}

INSTANTIATE_TEST_SUITE_P(Races, MedalRace, ::testing::ValuesIn(kRaces),
                         [](const ::testing::TestParamInfo<Race>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sr
