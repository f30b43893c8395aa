// Track triggers on scenes without the controller they would call: a checkpoint with no clock,
// waypoints, a fall in a chapter race; and the chapter stage's finish event driving the chapter
// controller through a real contact. The rival and checkpoint races' triggers are tested with
// their real controllers, beside them.
#include <gtest/gtest.h>

#include <climits>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineAccess.h"
#include "modes/PositionGameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Rigidbody.h"
#include "race/CheckPointTrigger.h"
#include "race/FallSystem.h"
#include "race/GameManagerForChapter.h"
#include "race/TriggerEnaDis.h"
#include "race/TriggerEvents.h"
#include "race/WaypointTrigger.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

struct TriggerTest : RaceScene {
  SceneObject* controller = nullptr;
  Collider *player = nullptr, *enemy = nullptr, *other = nullptr;

  void SetUp() override {
    RaceScene::SetUp();
    player = Body("PlayerCar", "Player");
    enemy = Body("Rival", "Enemy");
    other = Body("Cone", "Untagged");
  }
  // The race's controller object, carrying no race controller.
  void Controllers() { controller = Root("GameManager"); }
};

struct CheckpointCourse : TriggerTest {
  SceneObject *panel = nullptr, *course = nullptr;
  TriggerEnaDis* sequencer = nullptr;
  std::vector<SceneObject*> checks;
  std::vector<CheckPointTrigger*> triggers;

  void Build() {
    Controllers();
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
  }
};

TEST_F(CheckpointCourse, WithoutAClockTheCheckpointStillPaysAndTheBonusStopsAtTheTop) {
  Build();
  ProgressStore::SetInt("Money", INT_MAX - 20);
  Frames(1);
  EXPECT_FALSE(triggers[0]->timeout);
  triggers[0]->OnTriggerEnter(*player);
  EXPECT_EQ(ProgressStore::GetInt("Money"), INT_MAX);
  EXPECT_EQ(sequencer->triggercount, 1);
}

TEST_F(TriggerTest, AWaypointMovesTheSharedTargetOncePerFortyFiveSeconds) {
  // This test uses the real PositionGameManager and no probes, so it needs no skip check.
  auto* position = Make<PositionGameManager>("GameManager", [&](PositionGameManager& p) {
    for (int i = 0; i < 5; ++i) p.waypoint.push_back(Root("Waypoint" + std::to_string(i)));
  });
  auto* waypoint = Make<WaypointTrigger>("Gate", [](WaypointTrigger&) {});
  waypoint->OnTriggerEnter(*other);
  EXPECT_EQ(position->number, 0);
  waypoint->OnTriggerEnter(*player);
  EXPECT_EQ(position->number, 1);
  // Ten seconds is inside the wait that the player's pass began. The rival's entry is ignored too,
  // so the wait is shared by the cars and not kept for each.
  Seconds(10);
  waypoint->OnTriggerEnter(*enemy);
  EXPECT_EQ(position->number, 1);
  // Now 60 s have passed since the counted entry, more than 45, so the next car moves the target
  // on.
  Seconds(50);
  waypoint->OnTriggerEnter(*enemy);
  EXPECT_EQ(position->number, 2);
}

TEST_F(TriggerTest, InAChapterRaceAFallOnlyLogs) {
  Controllers();
  controller->AddComponent<GameManagerForChapter>();
  auto* fall = Make<FallSystem>("Fall", [](FallSystem&) {});
  LogLines log;
  fall->OnTriggerEnter(*player);
  EXPECT_FALSE(fall->gamemanager);
  EXPECT_FALSE(controller->GetComponent<GameManagerForChapter>()->raceOver());
  EXPECT_EQ(log.Count("Game over"), 1);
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
    // With the physics world attached to the runtime, stepping frames moves the bodies, and
    // contacts come from that motion and not from direct calls.
    rt.AddSubsystem(&physics);
    scene = &rt.OpenEmptyScene("chapter");
  }
  // Components get their fields before they wake, as from a scene file.
  template <class T> static T* Prepare(SceneObject& o) {
    return EngineAccess::AttachUnwoken<T>(o);
  }
  SceneObject* Place(std::unique_ptr<SceneObject> o) {
    SceneObject* raw = scene->AddRoot(std::move(o));
    // This wakes the object whatever its active flag, unlike the helper in RaceScene, so the
    // hidden panel is added straight to the scene instead.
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
  // The stored spawnpoint is 2 and the payout expected below is 125, so the prize is read from the
  // slot one below the stored number.
  gm->Moneyprice[1] = 125;
  Place(std::move(gmObj));

  auto line = std::make_unique<SceneObject>("FinishLine");
  line->transform().SetPosition({0, 0, 20});
  auto* box = Prepare<BoxCollider>(*line);
  box->size = {10, 4, 1};
  box->isTrigger = true;
  auto* finish = Prepare<TriggerEvents>(*line);
  finish->tagFilter = "Player";
  // The method is looked up by its registered name, so the type and the method must both be
  // registered under these exact names.
  const MethodInfo* win = ComponentRegistry::Get().Find("GameManagerForChapter")->FindMethod("WintheGame");
  Event::Binding b;
  b.target = Ref<Component>(gm);
  b.hasTarget = true;
  // The method pointer is copied into the callback, and the target component arrives as its
  // argument; WintheGame is called with an empty binding argument.
  b.call = [win](Component& c) { win->call(c, BindingArg{}); };
  finish->onEnter.AddBinding(b);
  Place(std::move(line));

  auto car = std::make_unique<SceneObject>("car1(Clone)");
  car->SetTag("Player");
  auto* body = Prepare<Rigidbody>(*car);
  // The scene has no ground, so gravity would pull the car down and away from its straight path to
  // the line.
  body->useGravity = false;
  Prepare<BoxCollider>(*car)->size = {2, 1, 4};
  Place(std::move(car));
  body->SetVelocity({0, 0, 20});

  // A cone rolling through first is not the player.
  auto cone = std::make_unique<SceneObject>("Cone");
  // The cone starts 6 units short of the line at the car's speed, so it gets there well before the
  // car, which has 20 units to go.
  cone->transform().SetPosition({0, 0, 14});
  auto* coneBody = Prepare<Rigidbody>(*cone);
  coneBody->useGravity = false;
  Prepare<BoxCollider>(*cone);
  Place(std::move(cone));
  coneBody->SetVelocity({0, 0, 20});

  // At 20 units per second the car's centre reaches the line in about 60 frames; the limit of 90
  // ends the loop if no entry comes.
  for (int i = 0; i < 90 && finish->entries() == 0; ++i) rt.Frame(1.0 / 60);
  // The cone has gone through by now, so a count of one shows that the tag filter left it out.
  ASSERT_EQ(finish->entries(), 1);
  EXPECT_TRUE(gm->raceOver());
  // Four more seconds carry the car about 80 units on. The entry count must stay at one, and a
  // payout of exactly 125 shows the prize was paid once.
  for (int i = 0; i < 4 * 60; ++i) rt.Frame(1.0 / 60);  // through the line, out and past
  EXPECT_EQ(finish->entries(), 1);
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(ProgressStore::GetInt("Money"), 125);
  EXPECT_EQ(ProgressStore::GetInt("Unlocked"), 23 * 5 + 3);
}

}  // namespace
}  // namespace sr::racetest
