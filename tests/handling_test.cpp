// How the twelve cars handle: hard cornering without tipping, a boost felt as a surge, and each
// car its own pace and grip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/CarMeasure.h"
#include "cameras/SpeedFeel.h"
#include "engine/scenefile/SceneFile.h"
#include "physics_fixture.h"
#include "platform/RecoveryZone.h"
#include "platform/RoadBuilder.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"

namespace sr {
namespace {

using testing::PhysicsFixture;

struct HandlingTest : PhysicsFixture {
  HandlingTest() { StaticBox("Ground", {0, -0.5f, 0}, {20000, 1, 20000}); }

  VehicleController* Template(int n, Vec3 at = {0, 0.7f, -9000}) {
    std::string name = "car" + std::to_string(n);
    LoadError err;
    auto desc = LoadTemplate(name, std::string(STAGERUSH_SCENES_DIR), err);
    EXPECT_TRUE(desc) << err.ToString();
    if (!desc) return nullptr;
    SceneObject* car = Scenes::Instantiate(sr::Template(name, desc), at, {});
    car->SetTag("Enemy");  // keeps the keyboard driver off: the test holds the pedals
    return car->GetComponent<VehicleController>();
  }
  // Full throttle on the straight until the speed is reached; false if it never is.
  bool RunUpTo(VehicleController* car, float kmh, int maxSteps = 3000) {
    for (int i = 0; i < maxSteps; ++i) {
      if (car->CurrentSpeed() >= kmh) return true;
      car->SetInput(0, 1, 0);
      Steps(1);
    }
    return false;
  }
  // Seconds from standstill to the speed, at full throttle.
  float TimeTo(VehicleController* car, float kmh) {
    int i = 0;
    for (; i < 3000 && car->CurrentSpeed() < kmh; ++i) {
      car->SetInput(0, 1, 0);
      Steps(1);
    }
    return i * 0.02f;
  }
};

// A straight stage road with its kerbs, verges, barriers and ground, as the chapters build it.
RoadBuilder* Road(PhysicsFixture& f, float length) {
  SceneObject* o = f.Make("Road", {0, 0, 0});
  auto* road = o->AddComponent<RoadBuilder>();
  road->points = {{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}};
  road->width = 13;
  road->barrierTag = "Barrier";  // as the stages tag them: "Wall" would wreck the car mid-test
  o->SetActive(true);
  return road;
}

// Full throttle, steering hard over at 150 km/h for 5 s, into the kerb, the verge and the
// barrier: the car may slide and scrape, never stay on its side or roof.
TEST_F(HandlingTest, EveryCarSlidesButStaysOnItsWheelsAtFullLock) {
  Road(*this, 4000);
  for (float dir : {1.f, -1.f})
    for (int n = 1; n <= 12; ++n) {
      VehicleController* car = Template(n, {0, 0.8f, 20});
      ASSERT_NE(car, nullptr);
      ASSERT_TRUE(RunUpTo(car, 150)) << "car" << n << " never reached 150 km/h";
      float over = 0, longestOver = 0;
      for (int i = 0; i < 250; ++i) {
        car->SetInput(dir, 1, 0);
        Steps(1);
        float up = car->transform().up().y;
        over = up < 0.5f ? over + 0.02f : 0;
        longestOver = std::max(longestOver, over);
      }
      EXPECT_LE(longestOver, 2.f) << "car" << n << " steer " << dir;
      EXPECT_GT(car->transform().up().y, 0.8f) << "car" << n << " steer " << dir;
      Scenes::Destroy(&car->object());
      Steps(1);
    }
}

// Tipped over by whatever means, the car gets back onto its wheels by itself, facing on.
TEST_F(HandlingTest, ACarOnItsSideOrRoofRightsItself) {
  for (float roll : {90.f, -90.f, 180.f}) {
    VehicleController* car = Template(1, {0, 1.5f, 400});
    car->ResetPose({0, 1.5f, 400}, Quat::Euler({0, 0, roll}));
    int steps = 0;
    for (; steps < 200 && car->transform().up().y < 0.9f; ++steps) {
      car->SetInput(0, 0, 0);
      Steps(1);
    }
    EXPECT_LT(steps * 0.02f, 2.f) << "roll " << roll;
    Steps(100);
    EXPECT_GT(car->transform().up().y, 0.95f) << "roll " << roll;
    EXPECT_EQ(car->wheelsOnGround(), 4) << "roll " << roll;
    EXPECT_GT(car->transform().forward().z, 0.95f) << "roll " << roll << ": it rolled back, not end over end";
    Scenes::Destroy(&car->object());
    Steps(1);
  }
}

// Straight at the barrier at the car's top speed, or a boosted one: it may bounce or scrape
// along, never end up on the far side.
TEST_F(HandlingTest, NoCarClimbsOrCrossesTheBarrier) {
  RoadBuilder* road = Road(*this, 3000);
  float barrier = road->HalfDrivableWidth(0) + road->vergeWidth;
  for (float kmh : {207.f, 320.f})
    for (float angle : {30.f, 60.f, 90.f}) {
      Quat heading = Quat::Euler({0, angle, 0});
      Vec3 start{0, 0.8f, 200 + angle * 10};
      VehicleController* car = Template(12, start);
      car->maxspeed = kmh;
      car->ResetPose(start, heading);
      Steps(1);
      car->body()->SetVelocity(heading * Vec3{0, 0, kmh / 3.6f});
      float widest = 0;
      for (int i = 0; i < 150; ++i) {
        car->SetInput(0, 1, 0);
        Steps(1);
        widest = std::max(widest, std::fabs(car->transform().position().x));
      }
      EXPECT_LT(widest, barrier + 0.5f) << kmh << " km/h at " << angle << " degrees";
      EXPECT_LT(car->transform().position().y, 3.f) << kmh << " km/h at " << angle << " degrees";
      Scenes::Destroy(&car->object());
      Steps(1);
    }
}

// However the car leaves the world, it is back on the road within 2 s, a little behind where it
// left, facing along the road and at rest.
TEST_F(HandlingTest, ACarOffTheWorldIsPutBackOnTheRoad) {
  RoadBuilder* road = Road(*this, 1500);
  auto* zone = road->object().AddComponent<RecoveryZone>();
  struct Case {
    const char* name;
    Vec3 from, to;  // on the road, then off the world
  };
  for (Case c : {Case{"beyond the barrier", {0, 0.8f, 300}, {40, 1, 310}},
                 Case{"under the road", {0, 0.8f, 600}, {0, -30, 600}},
                 Case{"off the end", {0, 0.8f, 1400}, {0, 2, 1530}},
                 Case{"over the field", {3, 0.8f, 900}, {-25, 12, 905}}}) {
    VehicleController* car = Car("car1(Clone)", c.from);
    Steps(10);
    car->ResetPose(c.to, Quat::Euler({30, 70, 40}));
    car->body()->SetVelocity({20, -5, 30});
    int puts = zone->putBacks();
    int steps = 0;
    for (; steps < 100 && zone->putBacks() == puts; ++steps) Steps(1);
    EXPECT_LT(steps * 0.02f, 2.f) << c.name;
    Vec3 p = car->transform().position();
    float along = road->DistanceAlong(p);
    EXPECT_LT(std::fabs(road->OffsetFromCentre(p, along).x), 1.f) << c.name;
    EXPECT_LE(along, c.from.z) << c.name << ": behind where it left";
    EXPECT_GT(along, c.from.z - 20) << c.name;
    EXPECT_GT(Dot(car->transform().forward(), road->SampleAt(along).forward), 0.99f) << c.name;
    EXPECT_LT(car->CurrentSpeed(), 1.f) << c.name;
    Steps(50);
    EXPECT_EQ(car->wheelsOnGround(), 4) << c.name;
    EXPECT_EQ(zone->putBacks(), puts + 1) << c.name << ": caught once";
    Scenes::Destroy(&car->object());
    Steps(1);
  }
}

// The view widens and the speed lines thicken as the car gets going, and settle back when it stops.
TEST_F(HandlingTest, TheViewWidensWithSpeed) {
  SceneObject* cam = Make("DriveCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 62;
  SceneObject* lines = Make("SpeedLines", {}, cam);
  auto* emitter = lines->AddComponent<ParticleEmitter>();
  auto* feel = cam->AddComponent<SpeedFeel>();
  feel->speedLines = emitter;
  cam->SetActive(true);
  VehicleController* car = Car("car1(Clone)", {0, 0.6f, -9000});
  Steps(5);
  EXPECT_NEAR(camera->fieldOfView, 62, 0.1f);
  float linesSlow = emitter->rateScale;
  ASSERT_TRUE(RunUpTo(car, 180));
  Steps(100);
  EXPECT_GT(camera->fieldOfView, 62 + feel->widenDegrees * 0.6f);
  EXPECT_LE(camera->fieldOfView, 62 + feel->widenDegrees + 0.01f);
  EXPECT_GT(emitter->rateScale, linesSlow * 2);
}

// Each car measured as the build measures it for the showroom: none alike, all under the cap
// every player car races with, the last car the best in every way; and the showroom's figures
// are those measurements, not numbers of their own.
TEST(CarFigures, EachCarHasItsOwnPaceAndGripAndTheShowroomShowsWhatItMeasured) {
  CarMeasure measure(STAGERUSH_SCENES_DIR);
  std::vector<CarFigures> cars;
  std::set<std::tuple<int, int, int>> distinct;
  std::ifstream file(std::string(STAGERUSH_SCENES_DIR) + "/mainmenu.json");
  std::stringstream menu;
  menu << file.rdbuf();
  for (int n = 1; n <= 12; ++n) {
    CarFigures f;
    std::string error;
    ASSERT_TRUE(measure.Measure("car" + std::to_string(n), f, error)) << error;
    std::printf("car%d: top %.1f km/h, 0-100 km/h %.2f s, 100-0 km/h in %.1f m, full lock at 100 km/h %.2f g\n", n,
                f.topKmh, f.zeroTo100, f.brake100, f.lateralG);
    EXPECT_GT(f.topKmh, 180.f) << "car" << n;
    EXPECT_LT(f.topKmh, 220.f) << "car" << n;
    EXPECT_GT(f.zeroTo100, 2.5f) << "car" << n;
    EXPECT_LT(f.zeroTo100, 6.f) << "car" << n;
    EXPECT_GT(f.lateralG, 1.3f) << "car" << n;
    EXPECT_LT(f.lateralG, 2.6f) << "car" << n;
    cars.push_back(f);
    distinct.insert({std::lround(f.zeroTo100 * 10), std::lround(f.topKmh), std::lround(f.lateralG * 100)});
    char speed[32];
    std::snprintf(speed, sizeof speed, "\"%ld km/h\"", std::lround(f.topKmh));
    EXPECT_NE(menu.str().find(speed), std::string::npos) << "car" << n << ": the showroom shows no " << speed;
  }
  EXPECT_EQ(distinct.size(), 12u);  // no two cars drive alike
  EXPECT_LT(cars[11].zeroTo100, cars[0].zeroTo100 - 1.5f);
  EXPECT_GT(cars[11].topKmh, cars[0].topKmh + 20);
  EXPECT_GT(cars[11].lateralG, cars[0].lateralG + 0.5f);
  EXPECT_LT(cars[11].brake100, cars[0].brake100 - 5);
}

// A boost raises the cap: the pull at every speed must rise with it.
TEST_F(HandlingTest, ABoostPullsHarderAtAnySpeed) {
  for (float kmh : {100.f, 140.f, 180.f}) {
    float gain[2];
    for (int boosted = 0; boosted < 2; ++boosted) {
      VehicleController* car = Template(1, {boosted * 20.f + kmh, 0.7f, -9000});
      ASSERT_TRUE(RunUpTo(car, kmh));
      car->maxspeed = boosted ? 820.f : 220.f;
      float before = car->CurrentSpeed();
      for (int i = 0; i < 25; ++i) {
        car->SetInput(0, 1, 0);
        Steps(1);
      }
      gain[boosted] = car->CurrentSpeed() - before;
    }
    std::printf("at %.0f: %.1f vs %.1f km/h in 0.5 s\n", kmh, gain[0], gain[1]);
    EXPECT_GT(gain[1], gain[0] * 1.25f + 0.5f) << "at " << kmh << " km/h";
  }
}

}  // namespace
}  // namespace sr
