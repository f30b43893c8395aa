// The checkpoint race (its clock, the clock's starting value, its controller) and the rival
// race controller, driven through the track triggers that end those races.
#include <gtest/gtest.h>

#include <functional>

#include "mechanics/WatchTimer.h"
#include "modes/DistanceFormula.h"
#include "modes/GameManager.h"
#include "modes/GameManagerFly.h"
#include "modes/PositionGameManager.h"
#include "modes/TimeManager.h"
#include "modes/TimeOUt.h"
#include "platform/Audio.h"
#include "platform/UI.h"
#include "platform/VehicleSettings.h"
#include "progress/BestTime.h"
#include "race/CarDestroyed.h"
#include "race/CheckPointTrigger.h"
#include "race/FallSystem.h"
#include "race/FinishingPointTrigger.h"
#include "race/TriggerEnaDis.h"
#include "race/WinningTrigger.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

// A checkpoint race scene: "GameManager" with the controller and its clock, the panels, the
// player's car and the bonus panel the controller hides at start.
struct CheckpointRace : RaceScene {
  GameManagerFly* gm = nullptr;
  TimeOUt* clock = nullptr;
  SceneObject *winPanel = nullptr, *failPanel = nullptr, *celebration = nullptr, *car = nullptr, *camera = nullptr;
  SceneObject* rewardPanel = nullptr;
  TextLabel *clockText = nullptr, *money = nullptr, *gold = nullptr, *raceTime = nullptr;
  Image* retryButton = nullptr;
  Collider *player = nullptr, *blast = nullptr;

  // The clock starts from min and sec. The car, camera, bonus panel and sounds are never handed to
  // the controller here, so their names, and the bonus panel's place under DriveCanvas, are part
  // of the setup and must not be changed casually.
  void Build(int min, int sec) {
    winPanel = Root("WinPanel", false);
    failPanel = Root("FailPanel", false);
    celebration = Root("Celebration", false);
    camera = Root("DriveCamera");
    car = Root("car1(Clone)", true, "Player");
    player = car->AddComponent<BoxCollider>();
    blast = Body("Barrel", "carbust");
    rewardPanel = Child(Root("DriveCanvas"), "RewardPanel");
    Root("Winningsound")->AddComponent<AudioSource>()->playOnAwake = false;
    Root("BlastSound")->AddComponent<AudioSource>()->playOnAwake = false;
    auto label = [&](const char* name) { return Root(name)->AddComponent<TextLabel>(); };
    clockText = label("Clock");
    money = label("Money");
    gold = label("Gold");
    raceTime = label("Time");
    retryButton = Root("Retry")->AddComponent<Image>();
    // Both components go on one object and get their fields before Place takes it over. After the
    // move o is empty, and the tests reach the components through gm and clock.
    auto o = Pending("GameManager");
    gm = Prepare<GameManagerFly>(*o);
    gm->WinningPanel = winPanel;
    gm->failpanel = failPanel;
    gm->WinningCelebration = celebration;
    gm->Pricetext = money;
    gm->GoldText = gold;
    gm->time = raceTime;
    gm->reply1 = retryButton;
    clock = Prepare<TimeOUt>(*o);
    clock->Timetext = clockText;
    clock->min = min;
    clock->sec = sec;
    Place(std::move(o));
  }
};

TEST_F(CheckpointRace, TheClockReadsMinutesAndSecondsAndFoldsSurplusSecondsAtOnce) {
  Build(2, 0);
  Frames(1);
  EXPECT_EQ(clockText->text, "2:00");
  Seconds(10);
  EXPECT_EQ(clockText->text, "1:50");
  Seconds(43);
  EXPECT_EQ(clockText->text, "1:07");
  clock->sec = 125;
  clock->min = 0;
  Frames(1);
  EXPECT_EQ(clockText->text, "2:05");

  Time::SetTimeScale(0);  // paused: the clock stands, and resumes without a jump
  Seconds(30);
  EXPECT_EQ(clockText->text, "2:05");
  Time::SetTimeScale(1);
  Seconds(1);
  EXPECT_EQ(clockText->text, "2:04");
  // A minute runs down into 59 seconds, never into "60".
  for (int i = 0; i < 70 * 60; ++i) {
    Frames(1);
    const std::string& t = clockText->text;
    ASSERT_EQ(t.size(), 4u) << t;
    ASSERT_LT(std::stoi(t.substr(2)), 60) << t;
  }
}

TEST_F(CheckpointRace, ACheckpointAddsItsSecondsToTheRealClockAndPays) {
  Build(0, 50);
  auto* check = Make<CheckPointTrigger>("Check", [](CheckPointTrigger&) {});
  Frames(1);
  ASSERT_EQ(check->timeout.get(), clock);
  check->OnTriggerEnter(*player);
  Frames(1);
  EXPECT_EQ(clockText->text, "1:10");
  EXPECT_EQ(ProgressStore::GetInt("Money"), 50);
  EXPECT_TRUE(Shown(rewardPanel));
}

TEST_F(CheckpointRace, OnceTheRaceIsOverACheckpointPaysNothingAndAddsNoTime) {
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "won" : "lost");
    SetUp();
    Build(0, 3);
    auto* check = Make<CheckPointTrigger>("Check", [](CheckPointTrigger&) {});
    Frames(1);
    if (won) gm->WinMatch();
    else Seconds(3.1);  // the clock runs out
    ASSERT_TRUE(gm->outcome().over());
    const std::string stood = clockText->text;
    check->OnTriggerEnter(*player);
    Seconds(2);
    EXPECT_EQ(ProgressStore::GetInt("Money"), 0);
    EXPECT_EQ(clockText->text, stood) << "the clock moved after the race";
    EXPECT_FALSE(Shown(rewardPanel));
    TearDown();
  }
}

// The course's sequencer switches its checkpoints on in driving order; only the player's car
// passes one, and each pass flashes the bonus panel for 1.5 s.
TEST_F(CheckpointRace, ACourseSwitchesOnItsCheckpointsInTurnAndOnlyThePlayersCarPassesThem) {
  Build(5, 0);
  Collider* rival = Body("Rival", "Enemy");
  Collider* cone = Body("Cone", "Untagged");
  auto c = Pending("Course");
  TriggerEnaDis* sequencer = Prepare<TriggerEnaDis>(*c);
  SceneObject* course = Place(std::move(c));
  std::vector<SceneObject*> checks;
  std::vector<CheckPointTrigger*> triggers;
  for (int i = 0; i < 3; ++i) {
    auto o = Pending("Check" + std::to_string(i));
    o->SetActive(false);
    triggers.push_back(Prepare<CheckPointTrigger>(*o));
    checks.push_back(Place(std::move(o), course));
    triggers.back()->ThisGameobject = checks.back();
    sequencer->triggers.push_back(checks.back());
  }
  triggers[2]->timesec = 35;
  ProgressStore::SetInt("Money", 100);
  Frames(1);
  ASSERT_TRUE(Shown(checks[0]));
  EXPECT_FALSE(Shown(checks[1]));
  EXPECT_EQ(triggers[0]->triggerenable.get(), sequencer);
  EXPECT_EQ(triggers[0]->timeout.get(), clock);
  Seconds(2.1);  // each checkpoint's set-up hides the bonus panel 2 s after it
  EXPECT_FALSE(Shown(rewardPanel));

  const int sec = clock->sec;
  triggers[0]->OnTriggerEnter(*rival);
  triggers[0]->OnTriggerEnter(*cone);
  EXPECT_EQ(clock->sec, sec);
  EXPECT_TRUE(Shown(checks[0]));
  EXPECT_EQ(ProgressStore::GetInt("Money"), 100);
  triggers[0]->OnTriggerEnter(*player);
  EXPECT_EQ(clock->sec, sec + 20);
  EXPECT_FALSE(Shown(checks[0]));
  EXPECT_TRUE(Shown(rewardPanel));
  EXPECT_EQ(ProgressStore::GetInt("Money"), 150);
  Frames(1);
  EXPECT_TRUE(Shown(checks[1]));
  Seconds(1.4);
  EXPECT_TRUE(Shown(rewardPanel));
  Seconds(0.2);
  EXPECT_FALSE(Shown(rewardPanel));  // 1.5 s after the pass, though its checkpoint is hidden

  triggers[1]->OnTriggerEnter(*player);
  Frames(1);
  const int before = clock->sec;
  triggers[2]->OnTriggerEnter(*player);
  EXPECT_EQ(clock->sec, before + 35);
  EXPECT_EQ(ProgressStore::GetInt("Money"), 250);
  Frames(2);
  EXPECT_EQ(sequencer->triggercount, 3);
  for (auto* check : checks) EXPECT_FALSE(Shown(check));  // all passed: none comes back on
  EXPECT_FALSE(gm->outcome().over());
}

TEST_F(CheckpointRace, TheClockRunningOutLosesOnceAndReadsZero) {
  Build(0, 1);
  LogLines log;
  Seconds(0.95);
  EXPECT_EQ(clockText->text, "0:01");
  Seconds(0.1);
  EXPECT_EQ(clockText->text, "0:00");
  EXPECT_TRUE(Shown(failPanel));
  Seconds(3);
  EXPECT_EQ(clockText->text, "0:00");
  EXPECT_EQ(log.Count("Loss the match"), 1);  // the expiry repeats; the controller acts once
  EXPECT_FALSE(Shown(winPanel));
  EXPECT_EQ(ProgressStore::GetInt("Money"), 0);
  // The finish a few metres on is then ignored.
  gm->WinMatch();
  Seconds(7);
  EXPECT_FALSE(Shown(winPanel));
}

TEST_F(CheckpointRace, AWinCelebratesAtOneSecondAndPaysByLevelAtSix) {
  struct Case {
    int level, unlocked, money, gold, unlockedAfter;
    int mode = 2;
  };
  for (Case c : {Case{3, 5, 200, 40, 5}, Case{6, 5, 350, 70, 6}, Case{0, 0, 50, 10, 0}, Case{10, 2, 550, 110, 10},
                 // A free ride pays the base prize whatever level was picked last, and opens no level.
                 Case{7, 2, 50, 10, 2, 1}, Case{7, 9, 50, 10, 9, 1},
                 // A hand-edited negative level pays as level 0 instead of taking gold away.
                 Case{-30, 3, 50, 10, 3}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " mode " << c.mode);
    SetUp();
    ProgressStore::SetInt("PlayerMode", c.mode);
    ProgressStore::SetInt("Gamelevel", c.level);
    ProgressStore::SetInt("UnlockedFunction", c.unlocked);
    ProgressStore::SetInt("Money", 1000);
    Build(5, 0);
    auto* finish = Make<FinishingPointTrigger>("Finish", [](FinishingPointTrigger&) {});
    Seconds(4.5 + 62);  // the cars go at 4.5 s; a 62 s race
    finish->OnTriggerEnter(*Body("Rival", "Enemy"));
    EXPECT_FALSE(gm->outcome().over()) << "only the player's car finishes";
    finish->OnTriggerEnter(*player);
    Frames(1);
    const std::string atFinish = clockText->text;
    EXPECT_TRUE(gm->iswin);
    EXPECT_TRUE(gm->outcome().won());
    EXPECT_NEAR(gm->outcome().time, 62.f, 0.05f);  // from the cars' release
    EXPECT_FALSE(gm->outcome().paid);
    Seconds(0.9);
    EXPECT_TRUE(Shown(car));
    Seconds(0.2);
    EXPECT_FALSE(Shown(car));
    EXPECT_FALSE(Shown(camera));
    EXPECT_TRUE(Shown(celebration));
    Seconds(4.8);
    EXPECT_FALSE(Shown(winPanel));
    Seconds(0.2);
    ASSERT_TRUE(Shown(winPanel));
    EXPECT_EQ(money->text, std::to_string(c.money));
    EXPECT_EQ(gold->text, std::to_string(c.gold));
    // The race's own time, read as its best line reads it.
    EXPECT_EQ(raceTime->text, BestTime::Text(gm->outcome().time));
    EXPECT_EQ(raceTime->text.substr(0, 3), "1:0");
    EXPECT_EQ(ProgressStore::GetInt("Money"), 1000 + c.money);
    EXPECT_EQ(ProgressStore::GetInt("Gold"), c.gold);
    EXPECT_EQ(ProgressStore::GetInt("UnlockedFunction"), c.unlockedAfter);
    EXPECT_TRUE(gm->outcome().settled());
    EXPECT_EQ(gm->outcome().money, c.money);
    EXPECT_EQ(gm->outcome().gold, c.gold);
    // The clock running out afterwards and a second pass of the finish change nothing.
    finish->OnTriggerEnter(*player);
    Seconds(300);
    EXPECT_FALSE(Shown(failPanel));
    EXPECT_EQ(clockText->text, atFinish) << "the clock ticks on behind the result";
    EXPECT_EQ(ProgressStore::GetInt("Money"), 1000 + c.money);
    TearDown();
  }
}

// Only a blast wrecks the car: a wreck and an explosion are left where it stood, and a second
// hazard in the same step finds it gone. The race is lost two seconds later.
TEST_F(CheckpointRace, ABlastWrecksTheCarOnceAndLosesTwoSecondsLaterPayingNothing) {
  Build(3, 0);
  car->transform().SetPosition({5, 1, 30});
  auto* wreck = car->AddComponent<CarDestroyed>();
  wreck->car1 = NamedTemplate("Wreck");
  wreck->explosion = NamedTemplate("Explosion");
  Collider* rival = Body("Rival", "Enemy");
  Frames(1);
  ASSERT_TRUE(wreck->sound);
  wreck->OnTriggerEnter(*player);
  wreck->OnTriggerEnter(*rival);
  EXPECT_TRUE(Shown(car));
  wreck->OnTriggerEnter(*blast);
  wreck->OnTriggerEnter(*blast);
  EXPECT_FALSE(Shown(car));
  auto copies = [&](const std::string& name) {
    std::vector<SceneObject*> found;
    for (const auto& root : scene->roots())
      if (root->name() == name) found.push_back(root.get());
    return found;
  };
  ASSERT_EQ(copies("Wreck(Clone)").size(), 1u);
  EXPECT_LT(Distance(copies("Wreck(Clone)")[0]->transform().position(), {5, 1, 30}), 1e-4f);
  EXPECT_EQ(copies("Explosion(Clone)").size(), 1u);
  Seconds(1.9);
  EXPECT_FALSE(gm->iswin);
  Seconds(0.2);
  EXPECT_TRUE(gm->iswin);
  EXPECT_TRUE(Shown(failPanel));
  EXPECT_TRUE(gm->outcome().lost());
  EXPECT_TRUE(gm->outcome().settled());
  Seconds(10);
  EXPECT_EQ(ProgressStore::GetInt("Money"), 0);
  EXPECT_EQ(gm->outcome().money, 0);
}

// Stored 3, 2 and 1 select the wheel, tilt and touch buttons, and 0 leaves the current style
// alone. The first three cases start from a different style, so that the change shows.
TEST_F(CheckpointRace, StartHidesTheBonusPanelPaintsTheButtonsAndSetsTheControlStyle) {
  struct Case {
    int stored;
    VehicleSettings::ControlStyle before, after;
  };
  for (Case c : {Case{3, VehicleSettings::TouchButtons, VehicleSettings::SteeringWheel},
                 Case{2, VehicleSettings::TouchButtons, VehicleSettings::Tilt},
                 Case{1, VehicleSettings::Tilt, VehicleSettings::TouchButtons},
                 Case{0, VehicleSettings::Tilt, VehicleSettings::Tilt}}) {
    SetUp();
    ProgressStore::SetInt("CarControl", c.stored);
    VehicleSettings::SetControlStyle(c.before);
    Build(1, 0);
    Frames(1);
    EXPECT_EQ(VehicleSettings::controlStyle(), c.after) << c.stored;
    EXPECT_FALSE(Shown(rewardPanel));
    EXPECT_EQ(retryButton->color.g, gm->Pink.g);
    TearDown();
  }
  // The style is static and belongs to no scene, so it is put back explicitly instead of leaving
  // the last case's Tilt for later tests.
  VehicleSettings::SetControlStyle(VehicleSettings::TouchButtons);
}

TEST_F(CheckpointRace, PauseStopsTheRaceAndEveryButtonThatLeavesRestoresTime) {
  Build(1, 0);
  Frames(1);
  gm->pauseaccess();
  EXPECT_EQ(Time::timeScale(), 0.f);
  gm->Resume();
  EXPECT_EQ(Time::timeScale(), 1.f);
  // Plain calls: a braced list of member-function pointers trips the sanitizer build.
  const std::function<void()> leaves[] = {[&] { gm->Next(); }, [&] { gm->MainMenu(); }, [&] { gm->Retry(); }};
  for (const auto& leave : leaves) {
    // Pausing again before each button puts the scale back to 0, so the 1 read afterwards must
    // come from that button and not from the one before.
    gm->pauseaccess();
    leave();
    EXPECT_EQ(Time::timeScale(), 1.f);
  }
  EXPECT_EQ(ProgressStore::GetInt("Next"), 0);  // main menu came after next
  EXPECT_EQ(retryButton->color.g, gm->Green.g);
}

struct TimeManagerTest : RaceScene {
  TimeOUt* clock = nullptr;
  TimeManager* manager = nullptr;
  void Build() {
    auto o = Pending("GameManager");
    clock = Prepare<TimeOUt>(*o);
    // 9 min 9 s matches no configured time, so a case that still reads 9 and 9 shows that the
    // manager left the clock alone.
    clock->min = 9;
    clock->sec = 9;
    manager = Prepare<TimeManager>(*o);
    manager->min = {1, 2, 3};
    manager->sec = {10, 20, 30};
    manager->startingcheckmin = 4;
    manager->startingchecksec = 40;
    Place(std::move(o));
    // A frame of zero length lets the components start without using up any of the clock, so min
    // and sec can be compared exactly.
    rt.Frame(0);
  }
};

TEST_F(TimeManagerTest, TheCareerTakesTheStagesEntryAndOtherModesOneStartingTime) {
  struct Case {
    int mode, location, stage, min, sec;
  };
  // In mode 2 the stage counts from 1 into the two lists: stage 2 takes index 1, giving 2 min 20
  // s. Modes 1 and 0 take 4 min 40 s whatever the stage. Stage 7, past the three entries, and
  // location 0 change nothing.
  for (Case c : {Case{2, 3, 2, 2, 20}, Case{2, 5, 1, 1, 10}, Case{1, 3, 2, 4, 40}, Case{0, 3, 3, 4, 40},
                 Case{2, 3, 7, 9, 9}, Case{2, 0, 2, 9, 9}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " location " << c.location << " stage " << c.stage);
    SetUp();
    ProgressStore::SetInt("PlayerMode", c.mode);
    ProgressStore::SetInt("location", c.location);
    ProgressStore::SetInt("EnvironmentLevel" + std::to_string(c.location), c.stage);
    Build();
    EXPECT_EQ(clock->min, c.min);
    EXPECT_EQ(clock->sec, c.sec);
    TearDown();
  }
}

// A free ride runs on its own layout's clock where the scene gives one; a layout beyond the list,
// or the career, keeps what it had.
TEST_F(TimeManagerTest, AFreeLayoutRunsOnItsOwnClock) {
  struct Case {
    int mode, layout, min, sec;
  };
  for (Case c : {Case{1, 0, 0, 50}, Case{1, 2, 1, 5}, Case{1, 3, 4, 40}, Case{2, 1, 1, 10}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " layout " << c.layout);
    SetUp();
    ProgressStore::SetInt("PlayerMode", c.mode);
    ProgressStore::SetInt("location", 2);
    ProgressStore::SetInt("EnvironmentLevel2", c.layout);
    auto o = Pending("GameManager");
    clock = Prepare<TimeOUt>(*o);
    manager = Prepare<TimeManager>(*o);
    manager->min = {1, 2};
    manager->sec = {10, 20};
    manager->startingcheckmin = 4;
    manager->startingchecksec = 40;
    manager->freeLayoutClocks = {50, 58, 65};
    Place(std::move(o));
    rt.Frame(0);
    EXPECT_EQ(clock->min, c.min);
    EXPECT_EQ(clock->sec, c.sec);
    TearDown();
  }
}

// A rival race: "GameManager" with the controller and the position display, a stopwatch, the
// finish line and a fall zone.
struct RivalRace : RaceScene {
  GameManager* gm = nullptr;
  PositionGameManager* position = nullptr;
  WinningTrigger* line = nullptr;
  FallSystem* fall = nullptr;
  SceneObject *winPanel = nullptr, *failPanel = nullptr, *controls = nullptr, *raceTag = nullptr, *finalTag = nullptr;
  TextLabel *money = nullptr, *gold = nullptr, *time = nullptr, *name = nullptr;
  Collider *player = nullptr, *enemy = nullptr;
  SceneObject *firstImage = nullptr, *lossImage = nullptr, *raceCam = nullptr, *finishCam = nullptr;
  std::vector<SceneObject*> confetti;
  TextLabel* distanceLeft = nullptr;

  void Build() {
    winPanel = Root("WinPanel", false);
    failPanel = Root("FailPanel", false);
    controls = Root("Controls");
    raceTag = Root("RaceTag");
    finalTag = Root("FinalTag");
    player = Body("car1(Clone)", "Player");
    enemy = Body("Rival", "Enemy");
    auto label = [&](const char* n) { return Root(n)->AddComponent<TextLabel>(); };
    money = label("Money");
    gold = label("Gold");
    time = label("Time");
    name = label("Name");
    auto o = Pending("GameManager");
    gm = Prepare<GameManager>(*o);
    gm->WinningPanel = winPanel;
    gm->failpanel = failPanel;
    gm->finishingtagstart = raceTag;
    gm->FinishingtagFinal = finalTag;
    gm->Pricetext = money;
    gm->GoldText = gold;
    gm->time = time;
    gm->FinishingPaneltext = name;
    gm->gameobjecthide = {controls};
    position = Prepare<PositionGameManager>(*o);
    Place(std::move(o));
    firstImage = Root("First", false);
    lossImage = Root("Lost", false);
    raceCam = Root("RaceCamera");
    finishCam = Root("FinishCamera", false);
    confetti = {Root("Confetti0", false), Root("Confetti1", false)};
    distanceLeft = label("DistanceLeft");
    distanceLeft->text = "845 Mtr";
    Make<DistanceFormula>("Distance", [&](DistanceFormula& d) { d.leftdistance = distanceLeft; });
    line = Make<WinningTrigger>("Finish", [&](WinningTrigger& w) {
      w.positionfirstimage = firstImage;
      w.lossmatchimage = lossImage;
      w.MainCameraacc = raceCam;
      w.FinishingCamera = finishCam;
      for (SceneObject* c : confetti) w.Finishingparticle.push_back(c);
      w.gameManager = Ref<Component>(gm);
    });
    fall = Make<FallSystem>("Fall", [](FallSystem&) {});
    Frames(1);
  }
};

TEST_F(RivalRace, AWinPaysTheFixedPrizeThreeSecondsLaterAndSetsTheStage) {
  ProgressStore::SetInt("spawnpoint", 7);
  ProgressStore::SetInt("Unlocked", 12);
  ProgressStore::SetInt("Money", 20);
  ProgressStore::SetString("ProfileName", "Ria");
  Build();
  EXPECT_EQ(name->text, "Ria");
  EXPECT_TRUE(Shown(raceTag));
  EXPECT_FALSE(Shown(finalTag));
  auto* watch = Make<WatchTimer>("Watch", [](WatchTimer&) {});
  Seconds(67.4);
  line->OnTriggerEnter(*player);
  watch->Timesave();  // the scene saves the reading as the player crosses
  line->OnTriggerEnter(*enemy);
  fall->OnTriggerEnter(*player);  // falling after the win changes nothing
  EXPECT_FALSE(position->enabled());
  EXPECT_FALSE(Shown(raceTag));
  EXPECT_TRUE(Shown(finalTag));
  EXPECT_TRUE(gm->outcome().won());
  EXPECT_FALSE(gm->outcome().paid);
  Seconds(2.9);
  EXPECT_FALSE(Shown(winPanel));
  Seconds(0.2);
  ASSERT_TRUE(Shown(winPanel));
  EXPECT_FALSE(Shown(failPanel));
  EXPECT_FALSE(Shown(controls));
  EXPECT_TRUE(gm->outcome().settled());
  EXPECT_EQ(gm->outcome().money, 5);
  EXPECT_EQ(gm->outcome().gold, 10);
  EXPECT_EQ(time->text, "1:07.4");
  EXPECT_EQ(ProgressStore::GetString("playerTiming"), "1:07.4");
  EXPECT_EQ(watch->timers, "1:07.4") << "the stopwatch ticks on behind the result";
  EXPECT_EQ(BestTime::Text(gm->outcome().time), "1:07.4") << "the best line would read another time than TIME";
  EXPECT_EQ(money->text, "5");
  EXPECT_EQ(gold->text, "10");
  EXPECT_EQ(ProgressStore::GetInt("Money"), 25);
  EXPECT_EQ(ProgressStore::GetInt("Gold"), 10);
  EXPECT_EQ(ProgressStore::GetInt("Unlocked"), 8);
  EXPECT_EQ(ProgressStore::GetInt("PlayerProfileLevel"), 7);
}

TEST_F(RivalRace, ARivalFirstShowsTheFailPanelAtOnceAndHidesTheInterfaceTwoSecondsOn) {
  Build();
  line->OnTriggerEnter(*enemy);
  EXPECT_TRUE(Shown(failPanel));
  EXPECT_TRUE(gm->outcome().lost());
  EXPECT_FALSE(position->enabled());
  EXPECT_TRUE(Shown(controls));
  line->OnTriggerEnter(*player);
  gm->WintheGame();
  Seconds(2.1);
  EXPECT_FALSE(Shown(controls));
  Seconds(5);
  EXPECT_FALSE(Shown(winPanel));
  EXPECT_EQ(ProgressStore::GetInt("Money"), 0);
}

// The first car across decides the race and the line's pictures: the finish camera either way,
// confetti and the first-place image for the player, the loss image for a rival. Whoever
// follows, and anything else touching the line, changes nothing.
TEST_F(RivalRace, TheFinishLineShowsWhoCameFirstAndIgnoresWhoeverFollows) {
  for (bool playerFirst : {true, false}) {
    SCOPED_TRACE(playerFirst ? "the player first" : "a rival first");
    SetUp();
    Build();
    line->OnTriggerEnter(*Body("Cone", "Untagged"));
    EXPECT_FALSE(line->over());
    EXPECT_FALSE(Shown(finishCam));
    line->OnTriggerEnter(playerFirst ? *player : *enemy);
    line->OnTriggerEnter(playerFirst ? *enemy : *player);
    for (SceneObject* c : confetti) EXPECT_EQ(Shown(c), playerFirst) << "confetti only for a win";
    EXPECT_FALSE(Shown(raceCam));
    EXPECT_TRUE(Shown(finishCam));
    EXPECT_EQ(Shown(firstImage), playerFirst);
    EXPECT_EQ(Shown(lossImage), !playerFirst);
    EXPECT_EQ(gm->outcome().won(), playerFirst);
    EXPECT_EQ(gm->outcome().lost(), !playerFirst);
    EXPECT_EQ(distanceLeft->text, playerFirst ? "0 Mtr" : "845 Mtr");
    TearDown();
  }
}

TEST_F(RivalRace, AFallLosesAndAPauseHoldsTheResult) {
  Build();
  {
    LogLines log;
    fall->OnTriggerEnter(*enemy);
    EXPECT_FALSE(gm->iswin);
    EXPECT_FALSE(gm->outcome().over());
    fall->OnTriggerEnter(*player);
    EXPECT_TRUE(Shown(failPanel));
    EXPECT_TRUE(gm->outcome().lost());
    fall->OnTriggerEnter(*player);  // a second fall: the controller keeps the first end
    EXPECT_TRUE(gm->outcome().lost());
    EXPECT_EQ(log.Count("Game over"), 2);
  }

  SetUp();
  Build();
  line->OnTriggerEnter(*player);
  gm->pauseaccess();
  Seconds(10);
  EXPECT_FALSE(Shown(winPanel));
  gm->MainMenu();  // leaving from the pause panel leaves normal time behind
  EXPECT_EQ(Time::timeScale(), 1.f);
  Seconds(3.1);
  EXPECT_TRUE(Shown(winPanel));
}

}  // namespace
}  // namespace sr::racetest
