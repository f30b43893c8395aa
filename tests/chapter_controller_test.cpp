// The chapter race controller: start-up timing, one end per race, pause, the scene buttons and
// the stage payout.
#include <gtest/gtest.h>

#include <climits>

#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "race/GameManagerForChapter.h"

namespace sr {
namespace {

// These tests drive one race controller in a scene made by hand and read the outcome from panel
// states, two labels and the progress store. SetUp clears the store and time scale, wires the
// panels and prize tables, then wakes the controller. A test writes the store keys it needs, calls
// the controller as a button or the race would, and steps frames for the delayed parts. Time scale
// and store are global, so each table row and each test starts by putting them in a known state.
struct ChapterTest : ::testing::Test {
  Runtime rt;
  GameManagerForChapter* gm = nullptr;
  SceneObject *start = nullptr, *pause = nullptr, *finish = nullptr, *fail = nullptr, *rewind = nullptr;
  TextLabel *money = nullptr, *gold = nullptr;

  void SetUp() override {
    ProgressStore::DeleteAll();
    Time::SetTimeScale(1);
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(std::string(STAGERUSH_SCENES_DIR), error)) << error;
    Scene& scene = rt.OpenEmptyScene("chapter");
    auto add = [&](const char* name, bool active) {
      SceneObject* o = scene.AddRoot(std::make_unique<SceneObject>(name));
      o->SetActive(active);
      return o;
    };
    start = add("StartPanel", false);
    pause = add("PausePanel", false);
    finish = add("FinishingPanel", false);
    fail = add("FailPanel", false);
    rewind = add("RewindButton", true);
    money = finish->AddComponent<TextLabel>();
    gold = add("GoldLabel", true)->AddComponent<TextLabel>();
    money->text = gold->text = "-";
    // Wire the fields before the controller is created, as the loader does.
    auto obj = std::make_unique<SceneObject>("GameManager");
    auto c = std::make_unique<GameManagerForChapter>();
    EngineAccess::Attach(*c, *obj, &ComponentTypeName<GameManagerForChapter>(), HooksOf<GameManagerForChapter>());
    c->startingpanel = start;
    c->pausepanel = pause;
    c->FinishingPanel = finish;
    c->failpanel = fail;
    c->rewindButtonForm = rewind;
    c->Pricetext = money;
    c->GoldText = gold;
    // Stage s is paid from index s - 1, so these values make a prize easy to recognise: stage 7
    // reads index 6 and gets 700 money and 7 gold.
    for (int i = 0; i < 23; ++i) {
      c->Moneyprice[i] = 100 * (i + 1);
      c->WiningGold[i] = i + 1;
    }
    // The plain pointer is taken before the move below hands ownership to the object.
    gm = c.get();
    EngineAccess::Adopt(*obj, std::move(c), false);
    // Waking comes last because the controller acts on its panels here. SetUp runs no frame, yet
    // the first test finds the start panel shown and the rewind button hidden.
    rt.WakeTree(*scene.AddRoot(std::move(obj)));
  }
  void TearDown() override { Time::SetTimeScale(1); }
  // Rounds to whole frames at 60 a second: 0.95 s becomes 57 frames, 0.1 s becomes 6.
  void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) rt.Frame(1.0 / 60);
  }
};

// The checks fall at frames 57, 63, 117 and 123, a few frames on either side of the 60 and 120
// where the changes are due.
TEST_F(ChapterTest, StartPanelForOneSecondAndRewindControlAtTwo) {
  EXPECT_TRUE(start->activeSelf());
  EXPECT_FALSE(rewind->activeSelf());
  Seconds(0.95);
  EXPECT_TRUE(start->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(start->activeSelf());
  EXPECT_FALSE(rewind->activeSelf());
  Seconds(0.9);
  EXPECT_FALSE(rewind->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(rewind->activeSelf());
}

TEST_F(ChapterTest, WinShowsFinishingPanelThreeSecondsLaterAndPaysOnce) {
  ProgressStore::SetInt("spawnpoint", 7);
  ProgressStore::SetInt("scene", 5);
  ProgressStore::SetInt("Money", 1000);
  ProgressStore::SetInt("Gold", 10);
  Seconds(2);
  gm->WintheGame();
  gm->WintheGame();
  // The outcome is published at the finish, timed from the scene's start; the payout follows.
  EXPECT_TRUE(gm->outcome().won());
  EXPECT_NEAR(gm->outcome().time, 2.f, 0.02f);
  EXPECT_FALSE(gm->outcome().settled());
  Seconds(2.9);
  EXPECT_FALSE(finish->activeSelf());
  gm->LossTheGame();  // the clock running out after the win
  EXPECT_TRUE(gm->outcome().won());
  Seconds(0.2);
  EXPECT_TRUE(finish->activeSelf());
  EXPECT_FALSE(fail->activeSelf());
  EXPECT_TRUE(gm->outcome().settled());
  EXPECT_EQ(gm->outcome().money, 700);
  EXPECT_EQ(gm->outcome().gold, 7);
  Seconds(5);
  EXPECT_EQ(ProgressStore::GetInt("Money"), 1700);
  EXPECT_EQ(ProgressStore::GetInt("Gold"), 17);
  EXPECT_EQ(money->text, "700");
  EXPECT_EQ(gold->text, "7");
  EXPECT_EQ(ProgressStore::GetInt("Unlocked"), 77);
  EXPECT_EQ(ProgressStore::GetInt("Batches"), 7);
}

TEST_F(ChapterTest, LossShowsFailPanelAndAWinAfterItPaysNothing) {
  ProgressStore::SetInt("spawnpoint", 3);
  gm->LossTheGame();
  EXPECT_TRUE(fail->activeSelf());
  EXPECT_TRUE(gm->outcome().lost());
  EXPECT_TRUE(gm->outcome().settled());
  gm->WintheGame();
  Seconds(4);
  EXPECT_TRUE(gm->outcome().lost());
  EXPECT_EQ(gm->outcome().money, 0);
  EXPECT_FALSE(finish->activeSelf());
  EXPECT_EQ(ProgressStore::GetInt("Money"), 0);
  EXPECT_EQ(ProgressStore::GetInt("Batches"), 0);
}

TEST_F(ChapterTest, PauseHoldsTheFinishingPanelUntilResumed) {
  gm->WintheGame();
  Seconds(1);
  gm->PausetheGame();
  EXPECT_TRUE(pause->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  Seconds(10);
  EXPECT_FALSE(finish->activeSelf());
  gm->ResumetheGame();
  EXPECT_FALSE(pause->activeSelf());
  // Only unpaused time counts: 60 frames before the pause and 114 now make 174, short of 180. The
  // next 12 pass it.
  Seconds(1.9);
  EXPECT_FALSE(finish->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(finish->activeSelf());
}

TEST_F(ChapterTest, SceneButtons) {
  // Retry with "scene" absent reloads build index 0; the menu from the pause panel restores
  // the time scale before the change.
  gm->PausetheGame();
  gm->ResetTheGame();
  EXPECT_EQ(Time::timeScale(), 1);
  rt.Frame(1.0 / 60);
  ASSERT_FALSE(rt.failed()) << rt.fatalError();
  EXPECT_EQ(Scenes::activeIndex(), 0);
}

TEST_F(ChapterTest, MainMenuFromPauseRestoresTimeScale) {
  gm->PausetheGame();
  gm->MainMenutheGame();
  EXPECT_EQ(Time::timeScale(), 1);
  rt.Frame(1.0 / 60);
  EXPECT_EQ(Scenes::activeName(), "mainmenu");
}

struct PayoutCase {
  int scene, stage, moneyBefore, unlockedBefore;
  int money, unlocked, batches;
  int batchesBefore = 0;
};

TEST_F(ChapterTest, PayoutTable) {
  const PayoutCase cases[] = {
      {11, 23, 0, 0, 2300, 231, 23},   // one past the last stage
      {2, 1, 0, 57, 100, 2, 1},        // a lower number overwrites
      {12, 3, 0, 40, 300, 40, 3},      // scene outside 2..11: Unlocked untouched
      {0, 5, 50, 9, 550, 9, 5},        // scene absent
      {4, 0, 50, 9, 50, 9, 0},         // stage absent: nothing changes
      {4, 24, 50, 9, 50, 9, 0},        // stage out of range
      {3, 5, INT_MAX - 10, 0, INT_MAX, 29, 5},  // the balance stops at the top instead of wrapping
      {2, 1, 0, 11, 100, 2, 10, 10},   // stage 1 replayed after stage 10: the badges stay
      {2, 12, 0, 11, 1200, 13, 12, 10},  // a further stage adds badges
  };
  for (const PayoutCase& c : cases) {
    ProgressStore::DeleteAll();
    if (c.scene) ProgressStore::SetInt("scene", c.scene);
    if (c.stage) ProgressStore::SetInt("spawnpoint", c.stage);
    ProgressStore::SetInt("Money", c.moneyBefore);
    ProgressStore::SetInt("Unlocked", c.unlockedBefore);
    if (c.batchesBefore) ProgressStore::SetInt("Batches", c.batchesBefore);
    gm->CalltheFinishingrewardFunction();
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " stage " << c.stage);
    EXPECT_EQ(ProgressStore::GetInt("Money"), c.money);
    EXPECT_EQ(ProgressStore::GetInt("Unlocked"), c.unlocked);
    EXPECT_EQ(ProgressStore::GetInt("Batches"), c.batches);
    EXPECT_EQ(gm->StageNumber, c.stage);
  }
}

}  // namespace
}  // namespace sr
