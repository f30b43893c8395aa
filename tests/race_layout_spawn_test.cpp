// Stage layout and car spawn: which track parts a race scene brings to life from the stored
// mode and environment stage, which car the spawner creates, and the car-control holder.
#include <gtest/gtest.h>

#include "platform/Rigidbody.h"
#include "platform/VehicleController.h"
#include "progress/StoreKeys.h"
#include "race/AccessCarControl.h"
#include "race/LevelManager.h"
#include "race/Spawncar.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

// Tests write the stored choices first and then build the scene, because the components read the
// store as they wake; layout and spawn results are checked right after Build, with no frame
// between. One fixture surrounds a LevelManager with start, finish and checkpoint objects, another
// gives a Spawncar twelve car templates, and the last wakes the car-control holder before a car
// exists, then steps a frame. Each Build call adds new objects to the same scene, so the looping
// layout tests empty their lists between rounds.
struct LayoutTest : RaceScene {
  std::vector<SceneObject*> starts, finishes, checkpoints;
  SceneObject *courseStart = nullptr, *courseFinish = nullptr, *course = nullptr;
  LevelManager* lm = nullptr;

  // Six stage layouts, all shown in the file, and a hidden checkpoint course.
  void Build(size_t finishCount = 6) {
    for (int i = 0; i < 6; ++i) starts.push_back(Root("Start" + std::to_string(i)));
    // With fewer than six finishes the later starts have no partner: a count of 4 leaves starts 4
    // and 5 alone.
    for (size_t i = 0; i < finishCount; ++i) finishes.push_back(Root("Finish" + std::to_string(i)));
    // The course root starts shown and just its parts start hidden, so free mode has to switch the
    // root off itself.
    course = Root("CompleteCheckPoint");
    courseStart = Child(course, "CourseStart", false);
    courseFinish = Child(course, "CourseFinish", false);
    for (int i = 0; i < 3; ++i) checkpoints.push_back(Child(course, "Check" + std::to_string(i), false));
    lm = Make<LevelManager>("LevelManager", [&](LevelManager& m) {
      for (auto* s : starts) m.levelstarting.push_back(s);
      for (auto* f : finishes) m.levelFinishing.push_back(f);
      for (auto* c : checkpoints) m.systemofcheckpoint.push_back(c);
      m.startingcheckpoint = courseStart;
      m.finishingcheckpoint = courseFinish;
      m.CompleteCheckPoint = course;
    });
  }
  // Index of the one layout shown, -1 for none, -2 when more than one or start and finish differ.
  int ShownLayout() const {
    int shown = -1;
    for (size_t i = 0; i < starts.size(); ++i) {
      // A start without a finish at its index counts as an unmatched half, so showing it alone
      // gives -2.
      bool s = Shown(starts[i]), f = i < finishes.size() && Shown(finishes[i]);
      if (s != f) return -2;
      // The first match stores its index and a second turns it into -2, which later matches keep.
      // Layouts 1 and 4 shown give 1, then -2.
      if (s) shown = shown == -1 ? static_cast<int>(i) : -2;
    }
    return shown;
  }
  bool CourseShown() const {
    // These are the parts' own flags, which stay true under a hidden parent, so the test checks
    // the course root separately.
    bool all = Shown(courseStart) && Shown(courseFinish);
    for (auto* c : checkpoints) all = all && Shown(c);
    return all;
  }
};

TEST_F(LayoutTest, CareerOrAbsentModeShowsTheWholeCheckpointCourseAndNoLayout) {
  for (int mode : {2, 0}) {
    SCOPED_TRACE(mode);
    ProgressStore::DeleteAll();
    // Mode 0 is never written, so that round covers a missing key and not a stored zero.
    if (mode) ProgressStore::SetInt("PlayerMode", mode);
    ProgressStore::SetInt("location", 3);
    // Stage 4 is a layout that exists, so seeing none shown is due to the mode and not to a bad
    // index.
    ProgressStore::SetInt("EnvironmentLevel3", 4);
    // Build appends to these lists and hands them to the new LevelManager; left full, the second
    // round would mix in the first round's objects.
    starts.clear();
    finishes.clear();
    checkpoints.clear();
    Build();
    EXPECT_EQ(ShownLayout(), -1);
    EXPECT_TRUE(CourseShown());
    EXPECT_TRUE(Shown(course));
  }
}

struct FreeModeCase {
  int location, stageKeyValue, shownLayout;
};

TEST_F(LayoutTest, FreeModeShowsTheLayoutOfTheEnvironmentStage) {
  const FreeModeCase cases[] = {
      {3, 4, 4},    // the stored stage is the index, counted from 0
      {0, 4, 0},    // no environment: layout 0
      {6, 4, 0},    // outside 1..5 reads no stage key
      {5, 5, 5},
      {2, 9, 0},    // past the layouts (a level of the list stored it): the first layout runs
      {1, -1, 0},
  };
  for (const FreeModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "location " << c.location << " stage " << c.stageKeyValue);
    ProgressStore::DeleteAll();
    ProgressStore::SetInt("PlayerMode", 1);
    ProgressStore::SetInt("location", c.location);
    for (int e = 1; e <= 5; ++e) ProgressStore::SetInt(EnvironmentLevelKey(e), c.stageKeyValue);
    starts.clear();
    finishes.clear();
    checkpoints.clear();
    LogLines log;
    Build();
    EXPECT_EQ(ShownLayout(), c.shownLayout);
    EXPECT_FALSE(Shown(course));
    EXPECT_EQ(lm->selectedLayout(), c.shownLayout);
    EXPECT_EQ(log.Count("Calling number" + std::to_string(lm->selectedLayout())), 1);
  }
}

TEST_F(LayoutTest, AShortFinishListIsHandledWithoutShowingHalfALayout) {
  ProgressStore::SetInt("PlayerMode", 1);
  ProgressStore::SetInt("location", 2);
  ProgressStore::SetInt("EnvironmentLevel2", 5);
  // Four finishes cover indexes 0 to 3, so stage 5 has a start but no finish and both must stay
  // hidden.
  Build(/*finishCount=*/4);
  for (auto* s : starts) EXPECT_FALSE(Shown(s));
  for (auto* f : finishes) EXPECT_FALSE(Shown(f));
  // Index 3 is the last one with both halves; showing it directly proves the short list still
  // works within its range.
  lm->OnVisiblelevel(3);
  EXPECT_EQ(ShownLayout(), 3);
}

struct SpawnTest : RaceScene {
  Spawncar* spawner = nullptr;

  void Build() {
    auto o = Pending("Spawner");
    // The pose is set before Place because the car is created as the spawner wakes.
    o->transform().SetPosition({10, 2, -4});
    o->transform().SetRotation(Quat::Euler({0, 90, 0}));
    spawner = Prepare<Spawncar>(*o);
    for (int n = 1; n <= 12; ++n) {
      auto d = std::make_shared<ObjectDesc>();
      d->name = "car" + std::to_string(n);
      d->tag = "Player";
      // Each spawned car gets the same name, so the numbered child tells which template was used.
      auto body = std::make_shared<ObjectDesc>();
      body->name = "Body" + std::to_string(n);
      d->children.push_back(body);
      spawner->car[static_cast<size_t>(n - 1)] = Template(d->name, d);
    }
    Place(std::move(o));
  }
};

TEST_F(SpawnTest, CreatesTheChosenCarAsCar1CloneAtTheSpawner) {
  struct Case { int stored, body; };
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{7, 7}, Case{12, 12}}) {
    SCOPED_TRACE(c.stored);
    ProgressStore::DeleteAll();
    if (c.stored) ProgressStore::SetInt("PlayerCarSelection", c.stored);
    if (c.stored > 1) ProgressStore::SetInt(PurchaseKey(c.stored), c.stored);  // bought
    Build();
    SceneObject* car = spawner->spawned();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "car1(Clone)");
    EXPECT_EQ(car->parent(), nullptr);
    EXPECT_NE(car->Find("Body" + std::to_string(c.body)), nullptr);
    EXPECT_LT(Distance(car->transform().position(), {10, 2, -4}), 1e-4f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(ProgressStore::GetInt("PlayerCarSelection"), c.body);
    Scenes::Destroy(car);
    Frames(1);
  }
}

TEST_F(SpawnTest, AChoiceNotOwnedOrOutsideTheGarageDrivesTheBestCarOwned) {
  struct Case {
    int stored;
    std::vector<int> bought;
    int body;
  };
  for (const Case& c : {Case{13, {}, 1}, Case{-1, {4}, 4}, Case{9, {3, 5}, 5}, Case{7, {}, 1}}) {
    SCOPED_TRACE(c.stored);
    ProgressStore::DeleteAll();
    ProgressStore::SetInt("PlayerCarSelection", c.stored);
    for (int n : c.bought) ProgressStore::SetInt(PurchaseKey(n), n);
    ProgressStore::SetInt(PurchaseKey(10), 9);  // a purchase key holding another number owns nothing
    LogLines log;
    Build();
    SceneObject* car = spawner->spawned();
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->Find("Body" + std::to_string(c.body)), nullptr);
    EXPECT_EQ(ProgressStore::GetInt("PlayerCarSelection"), c.body);
    EXPECT_EQ(log.Count("car " + std::to_string(c.stored) + " is not owned: driving car " + std::to_string(c.body)), 1);
    Scenes::Destroy(car);
    Frames(1);
  }
}

TEST_F(SpawnTest, AMissingTemplateCreatesNothing) {
  // Number 4 is in range, but no template was put in its slot.
  ProgressStore::SetInt("PlayerCarSelection", 4);
  auto o = Pending("Spawner");
  spawner = Prepare<Spawncar>(*o);
  Place(std::move(o));
  EXPECT_EQ(spawner->spawned(), nullptr);
}

struct CarControlTest : RaceScene {};

TEST_F(CarControlTest, FindsThePlayerCarCreatedAfterItAndReadsTheSteeringStyle) {
  ProgressStore::SetInt("CarControl", 3);
  auto* access = Make<AccessCarControl>("Access", [](AccessCarControl&) {});
  // No car exists when the holder wakes, so the reference is still empty; the frame stepped below
  // fills it.
  EXPECT_FALSE(access->carcontrol);
  SceneObject* car = Root("car1(Clone)", true, "Player");
  car->AddComponent<Rigidbody>();
  auto* vc = car->AddComponent<VehicleController>();
  Frames(1);
  EXPECT_EQ(access->carcontrol.get(), vc);
  EXPECT_EQ(access->controlStyle(), 3);
}

TEST_F(CarControlTest, NoPlayerLeavesTheControllerEmpty) {
  auto* access = Make<AccessCarControl>("Access", [](AccessCarControl&) {});
  Frames(1);
  EXPECT_FALSE(access->carcontrol);
  EXPECT_EQ(access->controlStyle(), 0);
}

}  // namespace
}  // namespace sr::racetest
