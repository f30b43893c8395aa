// Track triggers: checkpoints and their sequencer, the rival-race finish line, waypoints, fall
// zones, blasts, the checkpoint-race finish, and the chapter stage's finish event driving the
// chapter controller through a real contact.
#include <gtest/gtest.h>

#include <climits>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineAccess.h"
#include "modes/DistanceFormula.h"
#include "modes/PositionGameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Rigidbody.h"
#include "race/CarDestroyed.h"
#include "race/CheckPointTrigger.h"
#include "race/FallSystem.h"
#include "race/FinishingPointTrigger.h"
#include "race/GameManagerForChapter.h"
#include "race/TriggerEnaDis.h"
#include "race/TriggerEvents.h"
#include "race/WaypointTrigger.h"
#include "race/WinningTrigger.h"
#include "race_fixture.h"
#include "shared/RaceClock.h"
#include "shared/RaceController.h"

namespace sr::racetest {
namespace {

// Stand-ins for the rival and checkpoint controllers and the checkpoint clock, registered under
// their names, since the triggers look them up by type. They record what the triggers ask.
template <int K> class ProbeOf : public Component, public RaceController, public RaceClock {
 public:
  std::vector<std::string> calls;
  int Count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
  void WinRace() override { calls.push_back("win"); }
  void LoseRace() override { calls.push_back("lose"); }
  bool raceOver() const override { return false; }
  void AddSeconds(int s) override { calls.push_back("AddSeconds" + std::to_string(s)); }
};
using RivalProbe = ProbeOf<0>;
using FlyProbe = ProbeOf<1>;
using ClockProbe = ProbeOf<2>;

template <class T> void RegisterProbe(const char* name) {
  RegisterComponentType<T>(name, [](TypeBuilder<T>&) {});
}

// Once the real controllers are in the build their own tests drive these triggers; the probes
// never take over a registered name.
bool ProbesRegistered() {
  static const bool ok = [] {
    auto& reg = ComponentRegistry::Get();
    if (reg.Find("GameManager") || reg.Find("GameManagerFly") || reg.Find("TimeOUt")) return false;
    RegisterProbe<RivalProbe>("GameManager");
    RegisterProbe<FlyProbe>("GameManagerFly");
    RegisterProbe<ClockProbe>("TimeOUt");
    return true;
  }();
  return ok;
}

struct TriggerTest : RaceScene {
  SceneObject* controller = nullptr;
  RivalProbe* rival = nullptr;
  FlyProbe* fly = nullptr;
  ClockProbe* clock = nullptr;
  Collider *player = nullptr, *enemy = nullptr, *blast = nullptr, *other = nullptr;

  void SetUp() override {
    RaceScene::SetUp();
    player = Body("PlayerCar", "Player");
    enemy = Body("Rival", "Enemy");
    blast = Body("Mine", "carbust");
    other = Body("Cone", "Untagged");
  }
  // The race's controller object; the probes go on it where the scene kind carries them.
  void Controllers(bool withProbes) {
    controller = Root("GameManager");
    if (!withProbes) return;
    if (!ProbesRegistered()) GTEST_SKIP() << "the real race controllers are registered";
    rival = controller->AddComponent<RivalProbe>();
    fly = controller->AddComponent<FlyProbe>();
    clock = controller->AddComponent<ClockProbe>();
  }
};

struct CheckpointCourse : TriggerTest {
  SceneObject *panel = nullptr, *course = nullptr;
  TriggerEnaDis* sequencer = nullptr;
  std::vector<SceneObject*> checks;
  std::vector<CheckPointTrigger*> triggers;

  void Build(bool withClock) {
    Controllers(withClock);
    SceneObject* canvas = Root("DriveCanvas");
    panel = Child(canvas, "RewardPanel");
    auto c = Pending("Course");
    sequencer = Prepare<TriggerEnaDis>(*c);
    course = Place(std::move(c));
    for (int i = 0; i < 3; ++i) {
      auto o = Pending("Check" + std::to_string(i));
      o->SetActive(false);
      CheckPointTrigger* t = Prepare<CheckPointTrigger>(*o);
      triggers.push_back(t);
      checks.push_back(Place(std::move(o), course));
      t->ThisGameobject = checks.back();
      sequencer->triggers.push_back(checks.back());
    }
    triggers[2]->timesec = 35;
  }
};

TEST_F(CheckpointCourse, PassingACheckpointAddsTimePaysAndSwitchesOnTheNext) {
  Build(/*withClock=*/true);
  if (IsSkipped()) return;
  ProgressStore::SetInt("Money", 100);
  Frames(1);
  ASSERT_TRUE(Shown(checks[0]));
  EXPECT_FALSE(Shown(checks[1]));
  EXPECT_EQ(triggers[0]->triggerenable.get(), sequencer);
  EXPECT_EQ(triggers[0]->timeout.get(), clock);
  Seconds(2.1);  // each checkpoint's set-up hides the bonus panel 2 s after it
  EXPECT_FALSE(Shown(panel));

  triggers[0]->OnTriggerEnter(*enemy);
  triggers[0]->OnTriggerEnter(*other);
  EXPECT_TRUE(clock->calls.empty());
  triggers[0]->OnTriggerEnter(*player);
  EXPECT_EQ(clock->calls, std::vector<std::string>{"AddSeconds20"});
  EXPECT_FALSE(Shown(checks[0]));
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(ProgressStore::GetInt("Money"), 150);
  EXPECT_EQ(sequencer->triggercount, 1);
  Frames(1);
  EXPECT_TRUE(Shown(checks[1]));
  Seconds(1.4);
  EXPECT_TRUE(Shown(panel));
  Seconds(0.2);
  EXPECT_FALSE(Shown(panel));  // 1.5 s after the pass, though its object is hidden

  Frames(1);
  triggers[1]->OnTriggerEnter(*player);
  Frames(1);
  triggers[2]->OnTriggerEnter(*player);
  EXPECT_EQ(clock->Count("AddSeconds35"), 1);
  EXPECT_EQ(ProgressStore::GetInt("Money"), 250);
  Frames(2);
  EXPECT_EQ(sequencer->triggercount, 3);
  for (auto* c : checks) EXPECT_FALSE(Shown(c));  // all passed: nothing comes back on
}

TEST_F(CheckpointCourse, WithoutAClockTheCheckpointStillPaysAndTheBonusStopsAtTheTop) {
  Build(/*withClock=*/false);
  ProgressStore::SetInt("Money", INT_MAX - 20);
  Frames(1);
  EXPECT_FALSE(triggers[0]->timeout);
  triggers[0]->OnTriggerEnter(*player);
  EXPECT_EQ(ProgressStore::GetInt("Money"), INT_MAX);
  EXPECT_EQ(sequencer->triggercount, 1);
}

struct FinishLine : TriggerTest {
  SceneObject *firstImage = nullptr, *lossImage = nullptr, *raceCam = nullptr, *finishCam = nullptr;
  std::vector<SceneObject*> particles;
  WinningTrigger* line = nullptr;
  TextLabel* distanceLeft = nullptr;

  void Build() {
    Controllers(true);
    if (IsSkipped()) return;
    firstImage = Root("First", false);
    lossImage = Root("Lost", false);
    raceCam = Root("RaceCamera");
    finishCam = Root("FinishCamera", false);
    for (int i = 0; i < 2; ++i) particles.push_back(Root("Confetti" + std::to_string(i), false));
    distanceLeft = Root("DistanceLeft")->AddComponent<TextLabel>();
    distanceLeft->text = "845 Mtr";
    Make<DistanceFormula>("Distance", [&](DistanceFormula& d) { d.leftdistance = distanceLeft; });
    line = Make<WinningTrigger>("Finish", [&](WinningTrigger& w) {
      w.positionfirstimage = firstImage;
      w.lossmatchimage = lossImage;
      w.MainCameraacc = raceCam;
      w.FinishingCamera = finishCam;
      for (auto* p : particles) w.Finishingparticle.push_back(p);
      w.gameManager = Ref<Component>(rival);
    });
  }
  void ExpectFinishShown(bool confetti) {
    for (auto* p : particles) EXPECT_EQ(Shown(p), confetti);
    EXPECT_FALSE(Shown(raceCam));
    EXPECT_TRUE(Shown(finishCam));
  }
};

TEST_F(FinishLine, AnOpponentFirstLosesAndThePlayerAfterItChangesNothing) {
  Build();
  if (IsSkipped()) return;
  LogLines log;
  line->OnTriggerEnter(*other);
  EXPECT_FALSE(line->over());
  line->OnTriggerEnter(*enemy);
  ExpectFinishShown(false);
  EXPECT_TRUE(Shown(lossImage));
  EXPECT_EQ(rival->calls, std::vector<std::string>{"lose"});
  line->OnTriggerEnter(*player);
  EXPECT_FALSE(Shown(firstImage));
  EXPECT_EQ(rival->calls.size(), 1u);
  EXPECT_EQ(distanceLeft->text, "845 Mtr");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Untagged", "Enemy", "Enemy"}));
}

TEST_F(FinishLine, ThePlayerFirstWinsAndTheDistanceShowsZero) {
  Build();
  if (IsSkipped()) return;
  line->OnTriggerEnter(*player);
  ExpectFinishShown(true);
  EXPECT_TRUE(Shown(firstImage));
  EXPECT_FALSE(Shown(lossImage));
  EXPECT_EQ(rival->calls, std::vector<std::string>{"win"});
  EXPECT_EQ(distanceLeft->text, "0 Mtr");
  line->OnTriggerEnter(*enemy);
  EXPECT_EQ(rival->calls.size(), 1u);
}

TEST_F(TriggerTest, AWaypointMovesTheSharedTargetOncePerFortyFiveSeconds) {
  auto* position = Make<PositionGameManager>("GameManager", [&](PositionGameManager& p) {
    for (int i = 0; i < 5; ++i) p.waypoint.push_back(Root("Waypoint" + std::to_string(i)));
  });
  auto* waypoint = Make<WaypointTrigger>("Gate", [](WaypointTrigger&) {});
  waypoint->OnTriggerEnter(*other);
  EXPECT_EQ(position->number, 0);
  waypoint->OnTriggerEnter(*player);
  EXPECT_EQ(position->number, 1);
  Seconds(10);
  waypoint->OnTriggerEnter(*enemy);
  EXPECT_EQ(position->number, 1);
  Seconds(50);
  waypoint->OnTriggerEnter(*enemy);
  EXPECT_EQ(position->number, 2);
}

TEST_F(TriggerTest, AFallLosesTheRivalRaceOnlyForThePlayer) {
  Controllers(true);
  if (IsSkipped()) return;
  auto* fall = Make<FallSystem>("Fall", [](FallSystem&) {});
  LogLines log;
  fall->OnTriggerEnter(*enemy);
  EXPECT_TRUE(rival->calls.empty());
  fall->OnTriggerEnter(*player);
  fall->OnTriggerEnter(*player);  // the controller ignores calls after the end
  EXPECT_EQ(rival->Count("lose"), 2);
  EXPECT_EQ(log.Count("Game over"), 2);
}

TEST_F(TriggerTest, InAChapterRaceAFallOnlyLogs) {
  Controllers(false);
  controller->AddComponent<GameManagerForChapter>();
  auto* fall = Make<FallSystem>("Fall", [](FallSystem&) {});
  LogLines log;
  fall->OnTriggerEnter(*player);
  EXPECT_FALSE(fall->gamemanager);
  EXPECT_FALSE(controller->GetComponent<GameManagerForChapter>()->raceOver());
  EXPECT_EQ(log.Count("Game over"), 1);
}

TEST_F(TriggerTest, ABlastWrecksTheCarAndLosesTwoSecondsLater) {
  Controllers(true);
  if (IsSkipped()) return;
  Root("BlastSound")->AddComponent<AudioSource>()->playOnAwake = false;
  auto c = Pending("car1(Clone)");
  c->transform().SetPosition({5, 1, 30});
  auto* wreck = Prepare<CarDestroyed>(*c);
  wreck->car1 = NamedTemplate("Wreck");
  wreck->explosion = NamedTemplate("Explosion");
  SceneObject* car = Place(std::move(c));
  Frames(1);
  ASSERT_TRUE(wreck->sound);
  wreck->OnTriggerEnter(*player);
  wreck->OnTriggerEnter(*enemy);
  EXPECT_TRUE(Shown(car));
  wreck->OnTriggerEnter(*blast);
  wreck->OnTriggerEnter(*blast);  // a second hazard in the same step finds the car gone
  EXPECT_FALSE(Shown(car));
  SceneObject* copy = Scenes::Find("Wreck(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_LT(Distance(copy->transform().position(), {5, 1, 30}), 1e-4f);
  EXPECT_NE(Scenes::Find("Explosion(Clone)"), nullptr);
  Seconds(1.9);
  EXPECT_TRUE(fly->calls.empty());
  Seconds(0.2);
  EXPECT_EQ(fly->calls, std::vector<std::string>{"lose"});
}

TEST_F(TriggerTest, TheCheckpointRaceFinishWinsOnEveryPlayerEntry) {
  Controllers(true);
  if (IsSkipped()) return;
  auto* finish = Make<FinishingPointTrigger>("Finish", [](FinishingPointTrigger&) {});
  Frames(1);
  finish->OnTriggerEnter(*enemy);
  finish->OnTriggerEnter(*player);
  finish->OnTriggerEnter(*player);
  EXPECT_EQ(fly->calls, (std::vector<std::string>{"win", "win"}));
  EXPECT_TRUE(rival->calls.empty());
}

// The chapter stage's finish, end to end: a car body driving into the finish volume raises the
// trigger's enter event, which the scene binds to the chapter controller's WintheGame.
struct ChapterFinish : ::testing::Test {
  PhysicsWorld physics;  // before the runtime, so bodies leave the world before it closes
  Runtime rt;
  Scene* scene = nullptr;

  void SetUp() override {
    ProgressStore::DeleteAll();
    Time::SetTimeScale(1);
    rt.AddSubsystem(&physics);
    scene = &rt.OpenEmptyScene("chapter");
  }
  // Components get their fields before they wake, as from a scene file.
  template <class T> static T* Prepare(SceneObject& o) {
    return EngineAccess::AttachUnwoken<T>(o);
  }
  SceneObject* Place(std::unique_ptr<SceneObject> o) {
    SceneObject* raw = scene->AddRoot(std::move(o));
    rt.WakeTree(*raw);
    return raw;
  }
};

TEST_F(ChapterFinish, DrivingThroughTheLineWinsTheStage) {
  ProgressStore::SetInt("spawnpoint", 2);
  ProgressStore::SetInt("scene", 7);
  auto panelObj = std::make_unique<SceneObject>("FinishingPanel");
  panelObj->SetActive(false);
  SceneObject* panel = scene->AddRoot(std::move(panelObj));
  auto gmObj = std::make_unique<SceneObject>("GameManager");
  auto* gm = Prepare<GameManagerForChapter>(*gmObj);
  gm->FinishingPanel = panel;
  gm->Moneyprice[1] = 125;
  Place(std::move(gmObj));

  auto line = std::make_unique<SceneObject>("FinishLine");
  line->transform().SetPosition({0, 0, 20});
  auto* box = Prepare<BoxCollider>(*line);
  box->size = {10, 4, 1};
  box->isTrigger = true;
  auto* finish = Prepare<TriggerEvents>(*line);
  finish->tagFilter = "Player";
  const MethodInfo* win = ComponentRegistry::Get().Find("GameManagerForChapter")->FindMethod("WintheGame");
  Event::Binding b;
  b.target = Ref<Component>(gm);
  b.hasTarget = true;
  b.call = [win](Component& c) { win->call(c, BindingArg{}); };
  finish->onEnter.AddBinding(b);
  Place(std::move(line));

  auto car = std::make_unique<SceneObject>("car1(Clone)");
  car->SetTag("Player");
  auto* body = Prepare<Rigidbody>(*car);
  body->useGravity = false;
  Prepare<BoxCollider>(*car)->size = {2, 1, 4};
  Place(std::move(car));
  body->SetVelocity({0, 0, 20});

  // A cone rolling through first is not the player.
  auto cone = std::make_unique<SceneObject>("Cone");
  cone->transform().SetPosition({0, 0, 14});
  auto* coneBody = Prepare<Rigidbody>(*cone);
  coneBody->useGravity = false;
  Prepare<BoxCollider>(*cone);
  Place(std::move(cone));
  coneBody->SetVelocity({0, 0, 20});

  for (int i = 0; i < 90 && finish->entries() == 0; ++i) rt.Frame(1.0 / 60);
  ASSERT_EQ(finish->entries(), 1);
  EXPECT_TRUE(gm->raceOver());
  for (int i = 0; i < 4 * 60; ++i) rt.Frame(1.0 / 60);  // through the line, out and past
  EXPECT_EQ(finish->entries(), 1);
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(ProgressStore::GetInt("Money"), 125);
  EXPECT_EQ(ProgressStore::GetInt("Unlocked"), 23 * 5 + 3);
}

}  // namespace
}  // namespace sr::racetest
