// Raycast cars: the speed cap, the enable flag, steering and reversing, teleports, and runs that
// repeat exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/input/InputState.h"
#include "engine/scenefile/SceneFile.h"
#include "physics_fixture.h"
#include "platform/DashboardSpeed.h"
#include "platform/Input.h"
#include "platform/PlayerCarDriver.h"
#include "platform/UI.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace sr {
namespace {

using testing::PhysicsFixture;

struct VehicleTest : PhysicsFixture {
  // The top face lies at y = 0 (centre -0.5, height 1), and the ground runs from z = -10000 to
  // 10000. Cars that need a long straight start at z = -9000 and have 19000 m ahead of them.
  VehicleTest() { StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 20000}); }
  // Holds the inputs for n steps; returns the highest speed seen.
  float Drive(VehicleController* car, int n, float steer, float throttle, float brake = 0) {
    // The peak is sampled after each step, so a brief overshoot of the cap is caught even if the
    // car has slowed again by the end.
    float top = 0;
    for (int i = 0; i < n; ++i) {
      car->SetInput(steer, throttle, brake);
      Steps(1);
      top = std::max(top, car->CurrentSpeed());
    }
    return top;
  }
  float Heading(VehicleController* car) {
    Vec3 f = car->transform().forward();
    // Degrees from +z towards +x: 0 faces down the track and a right turn counts up. The result
    // jumps between 180 and -180 when the car faces backwards.
    return std::atan2(f.x, f.z) * 57.29578f;
  }
};

// The pull fades to nothing at the cap: full throttle never passes it, and a raised cap (a
// boost) lets the car run on towards the new one.
TEST_F(VehicleTest, FullThrottleNeverPassesTheCapAndARaisedCapRunsOn) {
  // Strong and slippery through the air, so the raised cap is neared on one straight.
  VehicleController* car = Car("Rocket", {0, 0.6f, -9000}, [](VehicleController& c) {
    c.maxspeed = 220;
    c.engineForce = 40000;
    c.dragCoefficient = 0.1f;
    c.downforce = 0;
    c.frictionSlip = 4;
    c.drive = "all";
  });
  // The order matters: the same car carries its speed from the first cap into the second. It gets
  // 4 s for 220 and 12 s for 820, then 2 s more at each to settle. With the 2% margin the limits
  // are 224.4 and 836.4, and the final speed must be above 187 and 697.
  for (float cap : {220.f, 820.f}) {
    car->maxspeed = cap;
    float top = Drive(car, cap < 500 ? 200 : 600, 0, 1);
    EXPECT_LE(top, cap * 1.02f) << "cap " << cap;
    float settled = Drive(car, 100, 0, 1);
    EXPECT_GT(car->CurrentSpeed(), cap * 0.85f) << "cap " << cap;
    EXPECT_LE(settled, cap * 1.02f) << "cap " << cap;
  }
  EXPECT_EQ(car->wheelsOnGround(), 4);
  EXPECT_NEAR(car->transform().position().x, 0, 0.5f);
}

TEST_F(VehicleTest, TheDefaultCarTopsOutJustUnderItsCap) {
  VehicleController* car = Car("Stock", {0, 0.6f, -9000});
  // 30 s of full throttle. Unlike the test above, the cap is checked here with no margin.
  float top = Drive(car, 1500, 0, 1);
  EXPECT_LE(top, car->maxspeed);
  EXPECT_GT(car->CurrentSpeed(), car->maxspeed * 0.8f);
}

TEST_F(VehicleTest, ADisabledCarStaysPutOnASlopeWhateverItsInputs) {
  Quat slope = Quat::Euler({-6, 0, 0});
  StaticBox("Ramp", {0, 10, 50}, {20, 1, 60}, slope);
  // The 0.62 offset is turned with the ramp, so the car starts about that far above the sloping
  // face, close to the 0.6 used on flat ground.
  Vec3 onRamp = Vec3{0, 10.5f, 50} + slope * Vec3{0, 0.62f, 0};
  VehicleController* parked = Car("Parked", onRamp, [](VehicleController& c) { c.enable = false; }, slope);
  // Half a second to settle before the reference position is taken; otherwise the drop onto the
  // ramp would count as movement.
  Drive(parked, 25, 0, 0);
  Vec3 settled = parked->transform().position();
  Drive(parked, 150, 1, 1);
  EXPECT_LT(Distance(parked->transform().position(), settled), 0.05f);
  EXPECT_LT(parked->CurrentSpeed(), 0.5f);

  // The same car on the same slope must now move, which shows that the flag held it and that the
  // flag is read while the car runs.
  parked->enable = true;
  Drive(parked, 100, 0, 1);
  EXPECT_GT(Distance(parked->transform().position(), settled), 5.f);
}

TEST_F(VehicleTest, PositiveSteerTurnsRightAndTheFrontWheelsShowIt) {
  VehicleController* car = Car("Turner", {0, 0.6f, 0});
  // 1.5 s straight ahead to gain speed, then 1.2 s of full right steer.
  Drive(car, 75, 0, 0.6f);
  Drive(car, 60, 1, 0.3f);
  EXPECT_GT(Heading(car), 20.f);
  EXPECT_GT(car->transform().position().x, 1.f);
  // The visual's nose (its local up, the cylinder lying on its side) points right of the car.
  SceneObject* fl = car->object().Find("WheelFL");
  // The wheel's direction goes to world space and then back into the car's, so the car's own turn
  // cancels out and what is left is the steering angle.
  Vec3 wheelNose = car->transform().rotation().Inverse() * (fl->transform().rotation() * Vec3{0, 0, 1});
  EXPECT_GT(wheelNose.x, 0.05f);
  EXPECT_NEAR(fl->transform().localPosition().x, -0.8f, 1e-3f);
}

TEST_F(VehicleTest, ReversingIsCappedAndBrakesStopTheCar) {
  VehicleController* car = Car("Backer", {0, 0.6f, 0});
  Drive(car, 400, 0, -1);
  // ForwardSpeed is signed, so reversing at the limit reads as minus reverseSpeed, within 3%.
  EXPECT_NEAR(car->ForwardSpeed(), -car->reverseSpeed, car->reverseSpeed * 0.03f);
  Drive(car, 150, 0, 0, 1);
  EXPECT_LT(car->CurrentSpeed(), 0.5f);
}

TEST_F(VehicleTest, ResetPoseTeleportsWithNoMotionLeft) {
  VehicleController* car = Car("Jumper", {0, 0.6f, 0});
  Drive(car, 150, 0.3f, 1);
  // The test stops here if the car is not moving fast, since a low speed after the teleport would
  // then prove nothing.
  ASSERT_GT(car->CurrentSpeed(), 50.f);
  Quat back = Quat::Euler({0, 180, 0});
  car->ResetPose({20, 0.6f, 100}, back);
  // Read before any step, so ResetPose itself has to clear the speed. The single step that follows
  // would show any motion left over in the physics body.
  EXPECT_LT(car->CurrentSpeed(), 0.01f);
  Drive(car, 1, 0, 0);
  EXPECT_LT(car->CurrentSpeed(), 1.f);
  EXPECT_LT(Distance(car->transform().position(), {20, 0.6f, 100}), 0.05f);
  // The absolute value is needed because a car facing backwards may read as 180 or -180.
  EXPECT_NEAR(std::fabs(Heading(car)), 180.f, 0.5f);
}

TEST_F(VehicleTest, EveryCarTemplateRestsOnFourWheelsAndDrivesStraight) {
  std::vector<VehicleController*> cars;
  std::set<std::pair<float, float>> tunings;
  for (int n = 1; n <= 12; ++n) {
    std::string name = "car" + std::to_string(n);
    LoadError err;
    auto desc = LoadTemplate(name, std::string(STAGERUSH_SCENES_DIR), err);
    ASSERT_TRUE(desc) << err.ToString();
    // The cars stand in lanes 8 m apart: car1 at x = -44, car12 at x = 44.
    SceneObject* car = Scenes::Instantiate(Template(name, desc), {n * 8.f - 52, 0.7f, 0}, {});
    ASSERT_NE(car, nullptr) << name;
    car->SetTag("Enemy");  // keeps the keyboard driver off: this test holds the pedals
    VehicleController* vc = car->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr) << name;
    ASSERT_EQ(car->GetComponentsInChildren<MeshRenderer>().size() >= 10, true) << name;
    tunings.insert({vc->engineForce, vc->body()->mass});
    cars.push_back(vc);
  }
  EXPECT_EQ(tunings.size(), 12u);  // no two cars drive alike
  for (int i = 0; i < 150; ++i) {
    // One second without throttle lets the cars settle on their wheels, then two seconds at full
    // throttle.
    for (VehicleController* vc : cars) vc->SetInput(0, i < 50 ? 0 : 1, 0);
    Steps(1);
  }
  for (VehicleController* vc : cars) {
    const std::string& name = vc->object().name();
    EXPECT_EQ(vc->wheelsOnGround(), 4) << name;
    EXPECT_GT(vc->transform().up().y, 0.99f) << name;
    EXPECT_GT(vc->ForwardSpeed(), 40.f) << name;
    // Takes the number back out of the name to find the car's lane: "car12(Clone)" gives 12, so x
    // should still be 12 * 8 - 52 = 44.
    int n = std::stoi(name.substr(3, name.find('(') - 3));
    EXPECT_NEAR(vc->transform().position().x, n * 8.f - 52, 0.5f) << name;
    EXPECT_GT(vc->transform().position().z, 10.f) << name;
  }
}

struct PlayerDrivingTest : VehicleTest {
  // The key state and the on-screen values are global and outlive the fixture, so a key left down
  // here would go on driving cars in later tests.
  ~PlayerDrivingTest() override {
    InputState::Get().Reset();
    OnScreenDrive() = {};
  }
  // Sends one key change through the input queue. The event must be queued before ApplyQueued, and
  // a pressed key stays down until a matching release is sent, so one call covers many steps.
  void Key(Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    InputState::Get().BeginFrame(0.02f);  // the input system's frame edge, which no one runs here
    InputState::Get().Queue(e);
    InputState::Get().ApplyQueued();
  }
  // Both kinds of car get the same driver component; with the tag as the difference, a rival that
  // stands still shows that the tag decides.
  VehicleController* Driven(const std::string& name, float x, const std::string& tag) {
    return Car(name, {x, 0.6f, 0}, [&](VehicleController& c) {
      c.object().AddComponent<PlayerCarDriver>();
      c.object().SetTag(tag);
    });
  }
};

TEST_F(PlayerDrivingTest, KeysDriveThePlayersCarOnlyAndBrakeHeldWhenStoppedReverses) {
  VehicleController* mine = Driven("Mine", -5, "Player");
  VehicleController* rival = Driven("Rival", 5, "Enemy");
  Key(Key::W, true);
  Steps(100);
  EXPECT_GT(mine->ForwardSpeed(), 30.f);
  EXPECT_LT(rival->CurrentSpeed(), 1.f);
  Key(Key::D, true);
  Steps(25);
  EXPECT_GT(mine->steerInput(), 0.9f);
  Key(Key::D, false);
  Key(Key::W, false);
  Steps(25);
  EXPECT_EQ(mine->steerInput(), 0.f);  // back to the centre when let go
  Key(Key::Down, true);
  // 6 s on one key: the car is still rolling forwards at first, so the key has to brake it to a
  // stop and then drive it backwards.
  Steps(300);
  EXPECT_LT(mine->ForwardSpeed(), -5.f);
}

TEST_F(PlayerDrivingTest, OnScreenControlsDriveToo) {
  VehicleController* mine = Driven("Mine", 0, "Player");
  // No key is pressed in this test, so the forward motion and the left steer both come from these
  // values.
  OnScreenDrive() = {-1, 1, 0, true};
  Steps(60);
  EXPECT_GT(mine->ForwardSpeed(), 15.f);
  EXPECT_LT(mine->steerInput(), -0.9f);
}

TEST_F(VehicleTest, TheDashboardShowsThePlayerCarsSpeed) {
  SceneObject* canvas = Make("DriveCanvas");
  auto* label = canvas->AddComponent<TextLabel>();
  auto* dash = canvas->AddComponent<DashboardSpeed>();
  dash->label = label;
  // The canvas goes live before any car exists, so the display has to find a car that turns up
  // later.
  canvas->SetActive(true);
  Steps(2);
  EXPECT_EQ(dash->kmh(), 0.f);  // no car yet: it keeps looking
  VehicleController* car = Car("car1(Clone)", {0, 0.6f, 0});
  for (int i = 0; i < 120; ++i) {
    car->SetInput(0, 1, 0);
    Steps(1);
  }
  EXPECT_GT(dash->kmh(), 40.f);
  EXPECT_NEAR(dash->kmh(), car->CurrentSpeed(), 2.f);
  // The label holds the rounded whole number: 87.6 would read "88".
  EXPECT_EQ(label->text, std::to_string(static_cast<int>(std::lround(dash->kmh()))));
}

// A fresh world each run: steering, throttle and brake in a fixed pattern for 12 s.
Vec3 ScriptedRun(Quat& rotation) {
  // A fixture made by hand, outside TEST_F. gtest declares TestBody pure virtual, hence the empty
  // override, and SetUp is not called on this path, so the world has to be ready once the
  // constructor is done.
  struct Run : PhysicsFixture {
    void TestBody() override {}
  } run;
  run.StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 4000});
  VehicleController* car = run.Car("Scripted", {0, 0.6f, 0});
  for (int i = 0; i < 600; ++i) {
    float t = i * 0.02f;
    // Time comes from the step index, not from a clock, so both runs get identical inputs.
    // Steering swings to 0.7 either way about every 4.8 s, throttle is full for the first 8 s, the
    // car coasts until 9 s and then brakes at 0.6.
    car->SetInput(std::sin(t * 1.3f) * 0.7f, t < 8 ? 1.f : 0.f, t > 9 ? 0.6f : 0.f);
    run.Steps(1);
  }
  rotation = car->transform().rotation();
  return car->transform().position();
}

TEST(VehicleRepeatability, SameInputsGiveTheSamePose) {
  Quat qa, qb;
  Vec3 a = ScriptedRun(qa);
  Vec3 b = ScriptedRun(qb);
  EXPECT_GT(Length(a), 50.f);  // it went somewhere
  EXPECT_LT(Distance(a, b), 1e-4f);
  // Compares the components directly. A quaternion and its negative are the same rotation but
  // would fail here, which suits a test for exact repetition.
  EXPECT_LT(std::fabs(qa.x - qb.x) + std::fabs(qa.y - qb.y) + std::fabs(qa.z - qb.z) + std::fabs(qa.w - qb.w), 1e-4f);
}

}  // namespace
}  // namespace sr
