// Off the asphalt and against the barriers a car loses time: every surface its own grip and
// drag, the verge told from the road on the road's own mesh, and walls that scrub speed the
// more squarely they are hit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "physics_fixture.h"
#include "platform/RoadBuilder.h"
#include "platform/SceneObject.h"

namespace sr {
namespace {

using testing::PhysicsFixture;

struct SurfaceTest : PhysicsFixture {
  // Full throttle straight ahead for n steps; the speed at the end.
  float Run(VehicleController* car, int n, float steer = 0) {
    for (int i = 0; i < n; ++i) {
      car->SetInput(steer, 1, 0);
      Steps(1);
    }
    return car->CurrentSpeed();
  }
};

TEST_F(SurfaceTest, EveryGroundOffTheRoadHoldsTheCarBackInItsOwnWay) {
  const char* surfaces[] = {"road", "gravel", "grass", "snow", "sand"};
  float road = 0;
  std::set<float> seen;
  for (int k = 0; k < 5; ++k) {
    float x = k * 100.f;
    StaticBox(std::string("Ground") + surfaces[k], {x, -0.5f, 0}, {40, 1, 3000})->surface = surfaces[k];
    VehicleController* car = Car(std::string("Car") + surfaces[k], {x, 0.6f, -1400});
    float v = Run(car, 750);  // 15 s
    if (k == 0) road = v;
    else EXPECT_LT(v, road * 0.8f) << surfaces[k] << " tops out near the road's " << road;
    EXPECT_GT(v, 30) << surfaces[k] << ": slowed, not stuck";
    seen.insert(std::round(v));
  }
  EXPECT_EQ(seen.size(), 5u) << "each surface its own figure";
}

// The verges are part of the road's mesh: a car running on one is slower than on the asphalt.
TEST_F(SurfaceTest, TheVergeOfABuiltRoadIsGrassNotAsphalt) {
  SceneObject* o = Make("Road");
  auto* road = o->AddComponent<RoadBuilder>();
  road->points = {{0, 0, 0}, {0, 0, 1500}};
  road->width = 12;
  road->barriers = false;
  road->ground = false;
  o->SetActive(true);
  float verge = road->width * 0.5f + road->kerbWidth + road->vergeWidth * 0.5f;
  EXPECT_EQ(road->SurfaceAcross(100, 0), "road");
  EXPECT_EQ(road->SurfaceAcross(100, road->width * 0.5f + road->kerbWidth * 0.5f), "road");
  EXPECT_EQ(road->SurfaceAcross(100, -verge), "grass");
  VehicleController* centre = Car("OnTheRoad", road->PointAt(20, -3, 0.6f));
  VehicleController* side = Car("OnTheVerge", road->PointAt(20, verge, 0.6f));
  for (int i = 0; i < 750; ++i) {
    centre->SetInput(0, 1, 0);
    side->SetInput(0, 1, 0);
    Steps(1);
  }
  EXPECT_LT(side->CurrentSpeed(), centre->CurrentSpeed() * 0.8f);
}

// A car held against a wall runs slower than one beside it in the clear, and a square hit takes
// more of the speed along the wall than a glancing one.
TEST_F(SurfaceTest, AWallScrubsSpeedTheMoreSquarelyItIsHit) {
  StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 4000});
  StaticBox("Wall", {-3, 1.5f, 0}, {1, 3, 4000});
  VehicleController* rubbing = Car("Rubbing", {-1.4f, 0.6f, -1800});
  VehicleController* clear = Car("Clear", {60, 0.6f, -1800});
  for (int i = 0; i < 750; ++i) {
    rubbing->SetInput(-0.15f, 1, 0);  // leaning on the wall all the way
    clear->SetInput(0, 1, 0);
    Steps(1);
  }
  EXPECT_LT(rubbing->CurrentSpeed(), clear->CurrentSpeed() * 0.8f);

  // Share of the along-wall speed kept through a hit, beside a twin coasting in the clear.
  float kept[2];
  for (int k = 0; k < 2; ++k) {
    float angle = k == 0 ? 8.f : 35.f;  // degrees towards the wall
    float x = 150.f + k * 120.f;
    StaticBox("Wall" + std::to_string(k), {x - 3, 1.5f, 0}, {1, 3, 4000});
    Quat heading = Quat::AxisAngle({0, 1, 0}, -angle * 3.14159265f / 180.f);
    VehicleController* car = Car("Hit" + std::to_string(k), {x + 3, 0.6f, -1800}, [](VehicleController&) {}, heading);
    VehicleController* twin = Car("Twin" + std::to_string(k), {x + 60, 0.6f, -1800}, [](VehicleController&) {}, heading);
    Steps(1);
    for (VehicleController* c : {car, twin}) c->body()->SetVelocity(c->transform().forward() * 30.f);
    int hit = -1;
    for (int i = 0; i < 400 && (hit < 0 || i < hit + 10); ++i) {
      car->SetInput(0, 0, 0);
      twin->SetInput(0, 0, 0);
      Steps(1);
      if (hit < 0 && car->body()->velocity().x > -0.5f) hit = i;  // the wall has stopped its approach
    }
    ASSERT_GE(hit, 0) << angle << " degrees: never reached the wall";
    kept[k] = std::fabs(car->body()->velocity().z) / std::fabs(twin->body()->velocity().z);
  }
  EXPECT_GT(kept[0], kept[1] + 0.15f) << "glancing kept " << kept[0] << ", square kept " << kept[1];
}

}  // namespace
}  // namespace sr
