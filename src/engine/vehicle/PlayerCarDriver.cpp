#include "platform/PlayerCarDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/ProgressStore.h"
#include "platform/RoadBuilder.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/VehicleController.h"
#include "platform/WaypointDriver.h"

namespace sr {

SR_REGISTER_COMPONENT(PlayerCarDriver) {
  r.Field("steerSpeed", &PlayerCarDriver::steerSpeed);
  r.Field("returnSpeed", &PlayerCarDriver::returnSpeed);
  r.Field("reverseBelow", &PlayerCarDriver::reverseBelow);
}

namespace {

float Held(Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.f : 0.f; }

// Digital keys jump between -1 and 1; the wheels follow at a steering rate instead.
float Approach(float current, float target, float rate, float dt) {
  float step = rate * dt;
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

}  // namespace

void PlayerCarDriver::Awake() {
  if (VehicleController* c = object().GetComponentInParent<VehicleController>()) car_ = c;
}

void PlayerCarDriver::Start() {
  autoAccelerate_ = ProgressStore::GetInt("AutoAccelerate") == 1;
  steeringAssist_ = ProgressStore::GetInt("SteeringAssist") == 1;
}

float PlayerCarDriver::AssistPull(float offsetRight) {
  float beyond = std::fabs(offsetRight) - kAssistFreeBand;
  if (beyond <= 0) return 0;
  // A quarter lock at most: the player can always steer against it.
  return -std::copysign(std::min(0.25f, 0.08f * beyond), offsetRight);
}

// The road the car is on: the active one whose centre line passes nearest.
void PlayerCarDriver::FindRoad() {
  Vec3 p = transform().position();
  float best = 1e30f;
  for (RoadBuilder* r : Scenes::FindComponents<RoadBuilder>()) {
    float d = r->DistanceAlong(p);
    float off = Length(r->PointAt(d) - p);
    if (off < best) {
      best = off;
      road_ = r;
      along_ = d;
    }
  }
}

void PlayerCarDriver::FixedUpdate() {
  VehicleController* car = car_.get();
  // The same templates make rival cars, and the test bot drives the player's car itself.
  if (!car || !object().CompareTag("Player")) return;
  if (auto* bot = object().GetComponent<WaypointDriver>(); bot && bot->isActiveAndEnabled()) return;

  float steer = Input::GetAxis("Horizontal") + Held(Key::Right, Key::D) - Held(Key::Left, Key::A);
  float vertical = Input::GetAxis("Vertical");
  float throttle = std::max({vertical, Held(Key::Up, Key::W), 0.f});
  float brake = std::max({-vertical, Held(Key::Down, Key::S), 0.f});
  const OnScreenDriveState& screen = OnScreenDrive();
  if (screen.active) {
    steer += screen.steer;
    throttle = std::max(throttle, screen.throttle);
    brake = std::max(brake, screen.brake);
  }
  if (autoAccelerate_ && brake == 0) throttle = 1;
  if (steeringAssist_) {
    if (!road_) FindRoad();
    if (RoadBuilder* r = road_.get()) {
      along_ = r->DistanceAlong(transform().position(), along_, 60);
      steer += AssistPull(r->OffsetFromCentre(transform().position(), along_).x);
    }
  }
  steer = Clamp(steer, -1, 1);
  bool recentre = steer == 0 || steer * steer_ < 0;
  steer_ = Approach(steer_, steer, recentre ? returnSpeed : steerSpeed, Time::fixedDeltaTime());

  if (brake > 0 && throttle == 0 && car->ForwardSpeed() < reverseBelow)
    car->SetInput(steer_, -Clamp01(brake), 0);
  else
    car->SetInput(steer_, Clamp01(throttle), Clamp01(brake));
}

}  // namespace sr
