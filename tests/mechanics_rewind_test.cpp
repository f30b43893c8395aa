// Rewind: the recorder on a real raycast car driving on a road, and the hold button that spends
// the stored allowance.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <optional>
#include <string>

#include "mechanics/RewindButton.h"
#include "mechanics/TimeBody.h"
#include "mechanics_fixture.h"
#include "progress/StoreKeys.h"

namespace sr::test {
namespace {

// Compares each axis on its own, to a ten-thousandth of a unit, so a failure names the axis that
// drifted.
void ExpectSamePlace(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
// q and -q turn the same way.
void ExpectSameTurn(Quat a, Quat b) {
  // The dot product of two unit quaternions is 1 for the same turn and -1 when one is stored with
  // its signs flipped; the absolute value accepts both.
  EXPECT_NEAR(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.f, 1e-5f);
}

// Sets up a road but no car: car and recorder stay null until SpawnCar(), so a test can also cover
// the time before a car exists.
class RewindTest : public MechanicsScene {
 protected:
  VehicleController* car = nullptr;
  TimeBody* recorder = nullptr;

  void SetUp() override {
    // The base must run first, because Road() adds its object to the scene opened there.
    MechanicsScene::SetUp();
    Road();
  }
  // The player's car, driving flat out so every snapshot differs from the last.
  void SpawnCar() {
    car = Car();
    recorder = car->object().AddComponent<TimeBody>();
    car->SetInput(0, 1, 0);
  }
  // Dereferences car, so it is valid only after SpawnCar().
  Rigidbody& body() { return *car->body(); }
};

// The default record time gives 250 steps, and the history holds one snapshot more than that. Step
// 251 fills it; the remaining 49 steps must each drop the oldest snapshot as they add a new one.
TEST_F(RewindTest, HistoryGrowsOneSnapshotPerStepUpTo251ThenHoldsNewestFirst) {
  SpawnCar();
  for (int step = 1; step <= 300; ++step) {
    Steps(1);
    ASSERT_EQ(recorder->pointsInTime.size(), static_cast<size_t>(std::min(step, 251))) << "step " << step;
  }
  const auto& h = recorder->pointsInTime;
  EXPECT_GT(h[0].position.z, h[1].position.z);  // driving forward: index 0 is the latest
  EXPECT_GT(h[1].position.z, h[250].position.z);
  EXPECT_EQ(recorder->rb.get(), &body());
}

TEST_F(RewindTest, PlaybackMovesTheCarBackOneRecordedStepPerStepAndKeepsTheRest) {
  SpawnCar();
  Steps(120);
  // A copy, because playback removes snapshots from the recorder's own deque and the checks below
  // need them all.
  const std::deque<PointInTime> before = recorder->pointsInTime;

  recorder->StartRewind();
  EXPECT_TRUE(body().isKinematic);
  // The first playback step goes to the newest snapshot, before[0], so after n steps the car
  // stands at before[n - 1] and n snapshots are gone.
  Steps(1);
  ExpectSamePlace(car->transform().position(), before[0].position);
  Steps(9);
  ExpectSamePlace(car->transform().position(), before[9].position);
  ExpectSameTurn(car->transform().rotation(), before[9].rotation);
  EXPECT_EQ(recorder->pointsInTime.size(), before.size() - 10);

  recorder->StopRewind();
  EXPECT_FALSE(body().isKinematic);
  // The first recorded step stores the pose playback ended on, so before[9] returns to the front:
  // ten removed and one added leaves nine fewer.
  Steps(1);
  // Recording resumes on top of the snapshots the playback did not reach.
  ASSERT_EQ(recorder->pointsInTime.size(), before.size() - 9);
  ExpectSamePlace(recorder->pointsInTime[0].position, before[9].position);
  ExpectSamePlace(recorder->pointsInTime[1].position, before[10].position);
  Steps(30);
  EXPECT_GT(car->transform().position().z, before[9].position.z + 0.5f);  // driving on again
}

// Twenty snapshots last exactly twenty playback steps. The recorder still counts as rewinding
// after the last one, and only the next step, with nothing left to play, ends it.
TEST_F(RewindTest, HoldingLongerThanTheHistoryStopsByItselfAndTheCarDrivesOn) {
  SpawnCar();
  Steps(20);
  recorder->StartRewind();
  Steps(20);
  EXPECT_TRUE(recorder->isRewinding);
  Steps(1);  // finds the history empty
  EXPECT_FALSE(recorder->isRewinding);
  EXPECT_FALSE(body().isKinematic);
  // Five steps give five snapshots, so the step that ended the rewind recorded nothing itself.
  Steps(5);
  EXPECT_EQ(recorder->pointsInTime.size(), 5u);
  recorder->StopRewind();  // the late release
  EXPECT_FALSE(recorder->isRewinding);
  EXPECT_FALSE(body().isKinematic);
}

TEST_F(RewindTest, HistoryLengthFollowsTheRecordTime) {
  SpawnCar();
  // Steps are 0.02 s long, so 5 s gives 250 and 1 s gives 50. Zero, negative and NaN times give 0,
  // and a huge time is capped at 1000000, since converting an out-of-range float to int is
  // undefined.
  struct Case {
    float recordTime;
    int steps;
  } cases[] = {{5, 250}, {1, 50}, {0.02f, 1}, {0, 0}, {-3, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, 1000000}};
  for (const Case& c : cases) {
    recorder->recordTime = c.recordTime;
    EXPECT_EQ(recorder->HistorySteps(), c.steps) << "recordTime " << c.recordTime;
  }
}

TEST_F(RewindTest, ShorterRecordTimeShrinksTheHistoryAStepAtATime) {
  SpawnCar();
  Steps(260);
  recorder->recordTime = 1;
  // Above the limit, each step sheds one snapshot net: 251 becomes 250, and 199 more steps reach
  // 51, which is the 50 steps of one second plus one. There it holds.
  Steps(1);
  EXPECT_EQ(recorder->pointsInTime.size(), 250u);
  Steps(199);
  EXPECT_EQ(recorder->pointsInTime.size(), 51u);
  Steps(20);
  EXPECT_EQ(recorder->pointsInTime.size(), 51u);
}

// ---------------------------------------------------------------------------------------------
// The hold button

class RewindButtonTest : public RewindTest {
 protected:
  Button* button = nullptr;
  TextLabel* count = nullptr;
  RewindButton* control = nullptr;

  RewindButton* SpawnButton() {
    SceneObject* o = Root("RewindButton");
    button = o->AddComponent<Button>();
    count = Child(o, "Count")->AddComponent<TextLabel>();
    // Attached unwoken so that the label is set before the control's lifecycle runs.
    control = Prepare<RewindButton>(o);
    control->RewindText = count;
    Wake(o);
    return control;
  }
  // Reads the store itself, so tests can compare it with the control's own RewindChance.
  int stored() const { return ProgressStore::GetInt(kRewind); }
};

TEST_F(RewindButtonTest, RaceStartRaisesZeroOrOneRewindToTwoAndKeepsOtherValues) {
  struct Case {
    std::optional<int> stored;
    int atStart;
  } cases[] = {{std::nullopt, 2}, {0, 2}, {1, 2}, {2, 2}, {7, 7}, {-3, -3}};
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    if (c.stored) ProgressStore::SetInt(kRewind, *c.stored);
    SpawnButton();
    Frames(1);
    EXPECT_EQ(stored(), c.atStart);
    EXPECT_EQ(control->RewindChance, c.atStart);
    EXPECT_EQ(count->text, std::to_string(c.atStart));
    // The old control must be gone before the next case writes its value and spawns another.
    Scenes::Destroy(&control->object());
    Frames(1);
  }
}

TEST_F(RewindButtonTest, EachPressSpendsOneRewindAtOnceAndAnEmptyAllowanceDoesNothing) {
  SpawnCar();
  SpawnButton();
  // Sixty snapshots: the first press plays back 10, leaving 50, and five more steps make left 55.
  // The second press then takes 15 of those.
  Steps(60);
  button->PointerDown();
  EXPECT_EQ(stored(), 1);  // stored before the rewind has moved anything
  EXPECT_TRUE(recorder->isRewinding);
  Steps(10);
  button->PointerUp();
  EXPECT_FALSE(recorder->isRewinding);
  Steps(5);
  const size_t left = recorder->pointsInTime.size();

  button->PointerDown();
  EXPECT_EQ(stored(), 0);
  Steps(15);  // the five new snapshots, then ten of those the first press left
  EXPECT_EQ(recorder->pointsInTime.size(), left - 15);
  button->PointerUp();
  Frames(1);
  EXPECT_EQ(count->text, "0");

  // With the allowance at 0, a third press must leave the car driving, neither kinematic nor moved
  // back.
  const Vec3 at = car->transform().position();
  button->PointerDown();
  EXPECT_FALSE(recorder->isRewinding);
  EXPECT_FALSE(body().isKinematic);
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(control->RewindChance, 0);
  Steps(10);
  EXPECT_GT(car->transform().position().z, at.z);
  button->PointerUp();
}

TEST_F(RewindButtonTest, PressBeforeTheCarExistsSpendsNothingAndTheCarIsFoundLater) {
  SpawnButton();
  Frames(1);
  button->PointerDown();
  button->PointerUp();
  EXPECT_EQ(stored(), 2);
  EXPECT_EQ(control->RewindChance, 2);

  SpawnCar();
  Frames(1);
  EXPECT_EQ(control->timebody.get(), recorder);
  button->PointerDown();
  EXPECT_TRUE(recorder->isRewinding);
  EXPECT_EQ(stored(), 1);
}

TEST_F(RewindButtonTest, PressWithAnEmptyHistorySwitchesStraightBackYetSpendsOne) {
  SpawnCar();
  SpawnButton();
  // Shorter than one 0.02 s physics step, so the control starts and the allowance becomes 2 while
  // the history stays empty.
  rt.Frame(0.005);  // started, not a single physics step yet
  ASSERT_TRUE(recorder->pointsInTime.empty());
  button->PointerDown();
  EXPECT_EQ(stored(), 1);
  // This step finds nothing to play and ends the rewind without recording; the following one
  // records again.
  Steps(1);
  EXPECT_FALSE(recorder->isRewinding);
  EXPECT_FALSE(body().isKinematic);
  EXPECT_TRUE(recorder->pointsInTime.empty());
  Steps(1);
  EXPECT_EQ(recorder->pointsInTime.size(), 1u);  // recording again
}

// ---------------------------------------------------------------------------------------------
// The keyboard, and the developer reset behind it

// Holds a developer setting for one case and puts the old value back.
class DevSetting {
 public:
  DevSetting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name_)) old_ = old;
    if (value) setenv(name_, value, 1);
    else unsetenv(name_);
  }
  ~DevSetting() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(RewindButtonTest, KeyERewindsWithoutSpendingOnlyWithTheDeveloperSetting) {
  SpawnCar();
  SpawnButton();
  ProgressStore::SetInt(kMoney, 500);
  for (const char* setting : {static_cast<const char*>(nullptr), "0", "1"}) {
    SCOPED_TRACE(setting ? setting : "unset");
    DevSetting env("STAGERUSH_DEV_FREE_REWIND", setting);
    const bool rewinds = setting && std::string(setting) == "1";
    SpawnCar();  // its recorder reads the setting when it starts
    Steps(60);
    keyboard.Press(Key::E);
    Frames(1);
    EXPECT_EQ(recorder->isRewinding, rewinds);
    const Vec3 from = car->transform().position();
    Frames(10);
    EXPECT_EQ(car->transform().position().z < from.z, rewinds) << "rewound";
    keyboard.Release(Key::E);
    Frames(1);
    EXPECT_FALSE(recorder->isRewinding);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_EQ(stored(), 2) << "nothing spent";
    EXPECT_EQ(ProgressStore::GetInt(kMoney), 500) << "nothing wiped";
  }
}

TEST_F(RewindButtonTest, HoldingEWipesTheStoreOnlyWithTheDeveloperSetting) {
  struct Case {
    const char* setting;
    bool wipes;
  } cases[] = {{nullptr, false}, {"0", false}, {"yes", false}, {"1", true}};
  SpawnCar();
  for (const Case& c : cases) {
    DevSetting env("STAGERUSH_DEV_RESET", c.setting);
    SpawnButton();
    Frames(1);
    ProgressStore::SetInt(kMoney, 500);
    keyboard.Press(Key::E);
    Frames(3);
    keyboard.Release(Key::E);
    Frames(1);
    EXPECT_EQ(ProgressStore::GetInt(kMoney), c.wipes ? 0 : 500) << (c.setting ? c.setting : "unset");
    ProgressStore::SetInt(kMoney, 500);
    Frames(2);  // released: nothing more is wiped
    EXPECT_EQ(ProgressStore::GetInt(kMoney), 500);
    Scenes::Destroy(&control->object());
    Frames(1);
  }
}

}  // namespace
}  // namespace sr::test
