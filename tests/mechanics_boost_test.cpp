// Boost and speed: the starting top speed from the store, the 3-second boost, boost pickups,
// the boost button's recovery beat, and the speed lines.
#include <cmath>
#include <optional>
#include <string>

#include "mechanics/BoostButtonForCar.h"
#include "mechanics/BoostForCar.h"
#include "mechanics/BoostObstracle.h"
#include "mechanics/SpeedWarp.h"
#include "mechanics_fixture.h"
#include "platform/DashboardSpeed.h"
#include "platform/UI.h"
#include "progress/StoreKeys.h"

namespace sr::test {
namespace {

// Builds small scenes of cars, pickups, a button and a camera, moves the clock on and reads back
// top speeds and which effects are showing. A car's BoostForCar picks its normal top speed from
// ProgressStore when it starts, so the store is written before the first frame runs. Direct calls,
// pickups and the button all end in the same boost on that component. Frames, Steps and Seconds
// move on from the present moment, while Until runs to a time counted from the start of the scene.
class BoostTest : public MechanicsScene {
 protected:
  // A car whose setup gives it setupSpeed, with a boost component on its root.
  BoostForCar* BoostCar(const std::string& name, const std::string& tag, float setupSpeed = 150) {
    VehicleController* car = Car(name, tag, {0, 0.7f, 0});
    // Set before the boost component is added, so the setup's speed is in place when that
    // component starts and decides whether to replace it.
    car->maxspeed = setupSpeed;
    return car->object().AddComponent<BoostForCar>();
  }
  static float MaxSpeed(const BoostForCar* b) { return b->boost->maxspeed; }
};

TEST_F(BoostTest, StartingTopSpeedComesFromTheChosenCarsSpeedKey) {
  // Car numbers 0 and 13 lie just outside the range that has a speed key, so those cars keep 150,
  // while 12 is still inside it. A stored 0 counts the same as a missing key and gives 220.
  struct Case {
    const char* tag;
    int chosen;
    std::optional<int> storedSpeed;
    float expected;
    bool logged;
  } cases[] = {
      {"Player", 4, std::nullopt, 220, true},  // no "Car4Speed": the default
      {"Player", 7, std::nullopt, 220, true},
      {"Player", 12, 0, 220, true},
      {"Player", 3, 180, 180, false},
      {"Player", 0, std::nullopt, 150, false},   // no car chosen: the setup's own top speed
      {"Player", 13, std::nullopt, 150, false},
      {"Enemy", 4, std::nullopt, 150, false},    // rivals are never touched
  };
  Road();
  int n = 0;
  for (const Case& c : cases) {
    // Without this, a speed stored for one case would still be there for the next.
    ProgressStore::DeleteAll();
    ProgressStore::SetInt(kPlayerCarSelection, c.chosen);
    if (c.storedSpeed) ProgressStore::SetInt(CarSpeedKey(c.chosen), *c.storedSpeed);
    LogLines log;
    BoostForCar* b = BoostCar("car" + std::to_string(++n), c.tag);
    Frames(1);
    EXPECT_FLOAT_EQ(MaxSpeed(b), c.expected) << c.tag << " car " << c.chosen;
    EXPECT_EQ(log.Count("car speed analysis"), c.logged ? 1 : 0) << c.tag << " car " << c.chosen;
    // The next car is built on the same spot, so this one has to go first; the extra frame lets
    // the removal take effect.
    Scenes::Destroy(&b->object());
    Frames(1);
  }
}

TEST_F(BoostTest, BoostRaisesTheTopSpeedTo820ForThreeSecondsThenRestores220) {
  Road();
  ProgressStore::SetInt(kPlayerCarSelection, 1);
  SceneObject* flame = Root("Flame");
  // Hidden at first, so finding it shown later proves that the boost turned it on.
  flame->SetActive(false);
  VehicleController* car = Car();
  auto* b = Prepare<BoostForCar>(&car->object());
  b->BoostParticle = {flame};
  Wake(&car->object());
  Frames(1);
  ASSERT_FLOAT_EQ(car->maxspeed, 220);

  b->BoostConfigure();
  EXPECT_FLOAT_EQ(car->maxspeed, 820);
  // While maxspeed is raised by 600, speed keeps the car's own 220, the value that comes back at
  // the end.
  EXPECT_FLOAT_EQ(b->speed, 220);
  EXPECT_TRUE(flame->activeSelf());
  // 2.95 s and then 0.1 s more put one check on either side of the 3 s mark.
  Seconds(2.95);
  EXPECT_FLOAT_EQ(car->maxspeed, 820);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(car->maxspeed, 220);
  EXPECT_FALSE(flame->activeSelf());

  // Paused, the boost stands still with the rest of the race.
  b->BoostConfigure();
  Time::SetTimeScale(0);
  // Longer than a whole boost, so a timer that ignored the time scale would have run out here.
  Seconds(5);
  EXPECT_FLOAT_EQ(car->maxspeed, 820);
  Time::SetTimeScale(1);
  Seconds(3.05);
  EXPECT_FLOAT_EQ(car->maxspeed, 220);
}

TEST_F(BoostTest, ABoostDuringABoostExtendsItAndTheCarEndsAtItsOwnTopSpeed) {
  Road();
  ProgressStore::SetInt(kPlayerCarSelection, 2);
  BoostForCar* b = BoostCar("car1(Clone)", "Player");
  Frames(1);
  b->BoostConfigure();
  Seconds(2);
  b->BoostConfigure();
  // The second boost does not stack: the top speed stays at 820 instead of gaining another 600.
  // With boosts at 0 s and 2 s, the checks at 4.5 s and 5.1 s fall on either side of the new end
  // at 5 s.
  EXPECT_FLOAT_EQ(MaxSpeed(b), 820);
  Seconds(2.5);  // past the first boost's end
  EXPECT_FLOAT_EQ(MaxSpeed(b), 820);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(MaxSpeed(b), 220);
  b->BoostStop();  // a stray stop without a boost keeps the speed
  EXPECT_FLOAT_EQ(MaxSpeed(b), 220);
}

TEST_F(BoostTest, BoostPickupsBoostPlayerAndRivalAndVanishOnlyForCars) {
  Road();
  ProgressStore::SetInt(kPlayerCarSelection, 1);
  // Two tags decide two separate things: the pickup's tag decides whether the car is boosted, and
  // the car's tag whether the pickup vanishes. So a player uses up an untagged pickup for nothing,
  // and an untagged car is boosted (150 + 600 = 750) but leaves the pickup behind.
  struct Case {
    const char* carTag;
    const char* pickupTag;
    float boosted;
    bool pickupGone;
  } cases[] = {
      {"Player", "BoostObject", 820, true},
      {"Enemy", "BoostObject", 750, true},  // the rival's own 150 plus the boost
      {"Player", "Untagged", 220, true},    // touched, but not a boost object
      {"Untagged", "BoostObject", 750, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Earlier cars are not removed, so each pair gets its own place 20 units further along.
    x += 20;
    BoostForCar* b = BoostCar(std::string("car-") + c.carTag + c.pickupTag, c.carTag);
    b->object().transform().SetPosition({x, 0.7f, 0});
    SceneObject* pickup = Root("Pickup", c.pickupTag, {x, 0.7f, 0});
    Box(pickup, {3, 2, 3}, true);
    pickup->AddComponent<BoostObstracle>();
    // The pickup may be destroyed during the steps; the Ref then reads as empty, where the raw
    // pointer would dangle.
    Ref<SceneObject> pickupRef(pickup);
    Steps(3);
    EXPECT_FLOAT_EQ(MaxSpeed(b), c.boosted) << c.carTag << " in " << c.pickupTag;
    EXPECT_EQ(pickupRef.empty(), c.pickupGone) << c.carTag << " in " << c.pickupTag;
  }
}

// ---------------------------------------------------------------------------------------------
// The boost button

class BoostButtonTest : public BoostTest {
 protected:
  static constexpr Color kReady{1, 0.5f, 0, 1};
  BoostButtonForCar* control = nullptr;
  Image* image = nullptr;
  SceneObject* glow = nullptr;
  BoostForCar* carBoost = nullptr;

  void SetUp() override {
    BoostTest::SetUp();
    Road();
    ProgressStore::SetInt(kPlayerCarSelection, 1);
    carBoost = BoostCar("car1(Clone)", "Player");
    SceneObject* o = Root("BoostButton");
    image = o->AddComponent<Image>();
    glow = Child(o, "Glow");
    glow->SetActive(false);
    control = Prepare<BoostButtonForCar>(o);
    control->boostbutton = image;
    // Differs from the white of a spent button, so a colour check can tell the two states apart.
    control->boostcolor = kReady;
    control->boostparticle = glow;
    Wake(o);
  }
  // The flag, the button's colour and the glow have to change together, so they are checked as
  // one.
  void ExpectReady(bool ready) {
    EXPECT_EQ(control->recovermood, ready);
    const Color spent{1, 1, 1, 1};
    EXPECT_EQ(image->color, ready ? kReady : spent);
    EXPECT_EQ(glow->activeSelf(), ready);
  }
};

TEST_F(BoostButtonTest, ReadyEveryThreeSecondsFromTheStartAndAPressSpendsIt) {
  Until(2.9);
  // Only the flag and the glow are checked here; the colour before the first mark is left open.
  EXPECT_FALSE(control->recovermood);
  EXPECT_FALSE(glow->activeSelf());
  Until(3.1);
  ExpectReady(true);
  EXPECT_EQ(control->carboost.get(), carBoost);

  control->BoostButton();
  EXPECT_FLOAT_EQ(MaxSpeed(carBoost), 820);
  ExpectReady(false);
  Until(5.9);
  ExpectReady(false);
  Until(6.1);
  ExpectReady(true);

  Until(8.5);  // pressed late: ready again at the next mark, half a second on
  control->BoostButton();
  ExpectReady(false);
  // Recovery runs on fixed marks at 3, 6 and 9 s. Counted from the press at 8.5 s, it would not be
  // ready until 11.5 s.
  Until(8.9);
  ExpectReady(false);
  Until(9.1);
  ExpectReady(true);
}

TEST_F(BoostButtonTest, PressWhenNotReadyOrBeforeTheCarIsFoundChangesNothing) {
  // A one-second recovery makes the button ready well before the car is looked up, which is the
  // gap this test needs.
  control->recovertime = 1;
  Seconds(0.5);
  LogLines log;
  control->BoostButton();
  EXPECT_EQ(log.Count("recovermood0"), 1);
  Seconds(0.55);
  ExpectReady(true);
  control->BoostButton();  // ready, but the car is only looked up at 3 s
  EXPECT_EQ(log.Count("recovermood1"), 1);
  // A press that finds no car is not spent: the button stays ready and the top speed stays at 220.
  ExpectReady(true);
  EXPECT_FLOAT_EQ(MaxSpeed(carBoost), 220);
}

// ---------------------------------------------------------------------------------------------
// Speed lines

class SpeedWarpTest : public MechanicsScene {
 protected:
  VehicleController* car = nullptr;
  SpeedWarp* warp = nullptr;
  SceneObject* lines = nullptr;

  void SetUp() override {
    MechanicsScene::SetUp();
    // Floating with nothing to slow it, so the dashboard reads exactly the speed we give it.
    SceneObject* o = Root("car1(Clone)", "Player", {0, 50, 0});
    Prepare<Rigidbody>(o)->useGravity = false;
    Prepare<BoxCollider>(o);
    car = Prepare<VehicleController>(o);
    car->dragCoefficient = 0;
    Wake(o);
    Root("DriveCanvas")->AddComponent<DashboardSpeed>();
    SceneObject* camera = Root("DriveCamera");
    lines = Child(camera, "SpeedLines");
    lines->SetActive(false);
    warp = Prepare<SpeedWarp>(camera);
    warp->particleWarp = {lines};
    Wake(camera);
  }
  // Converts km/h to the body's metres per second: 120 km/h becomes about 33.3 m/s along z.
  void Drive(float kmh) { car->body()->SetVelocity({0, 0, kmh / 3.6f}); }
};

TEST_F(SpeedWarpTest, LinesFollowTheSpeedFromThreeSecondsOn) {
  Drive(120);
  Seconds(2.9);
  // 120 is well above the threshold, so only the three-second wait keeps the lines hidden.
  EXPECT_FALSE(lines->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(lines->activeSelf());
  EXPECT_NEAR(warp->speed, 120, 0.1f);

  // 49 and 51 close in on the default threshold from both sides.
  Drive(49);
  Frames(2);
  EXPECT_FALSE(lines->activeSelf());
  Drive(51);
  Frames(2);
  EXPECT_TRUE(lines->activeSelf());

  // At the threshold itself the lines show.
  warp->particlesetSpeed = warp->speed;
  Frames(1);
  EXPECT_TRUE(lines->activeSelf());
  // The next float above the current speed is the smallest step that can hide the lines. This
  // works only because the car's speed holds steady from frame to frame.
  warp->particlesetSpeed = std::nextafter(warp->speed, 1e9f);
  Frames(1);
  EXPECT_FALSE(lines->activeSelf());
}

}  // namespace
}  // namespace sr::test
