/*
 * Each physics step, merges axes, keys and on-screen controls into one steer, throttle and brake,
 * lets the driving assist adjust them, eases the steering and passes the result to the
 * VehicleController. A step that returns early leaves the controller's input untouched. The
 * assist's settings are read once, at Start.
 */
#include "platform/PlayerCarDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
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
  // Landing on the target within one step keeps the value from swinging around it.
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

}  // namespace

void PlayerCarDriver::Awake() {
  if (VehicleController* c = object().GetComponentInParent<VehicleController>()) car_ = c;
}

void PlayerCarDriver::Start() { assist_.LoadSettings(); }

void PlayerCarDriver::FixedUpdate() {
  VehicleController* car = car_.get();
  // The same templates make rival cars, and the test bot drives the player's car itself.
  if (!car || !object().CompareTag("Player")) return;
  if (auto* bot = object().GetComponent<WaypointDriver>(); bot && bot->isActiveAndEnabled()) return;

  // Opposite keys cancel out. The sum may pass 1 and is clamped only after the assist has added
  // its pull.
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
  DriveAssist::Controls c = assist_.Apply({steer, throttle, brake}, transform().position());
  steer = Clamp(c.steer, -1, 1);
  throttle = c.throttle;
  brake = c.brake;
  // Letting go or steering the other way uses the return rate: from 0.5 towards -1 it holds until
  // the wheels cross zero, then steerSpeed takes over.
  bool recentre = steer == 0 || steer * steer_ < 0;
  steer_ = Approach(steer_, steer, recentre ? returnSpeed : steerSpeed, Time::fixedDeltaTime());

  // Below this speed the brake becomes reverse, sent as negative throttle with zero brake because
  // VehicleBinding cuts the drive while the brake input is above zero.
  if (brake > 0 && throttle == 0 && car->ForwardSpeed() < reverseBelow)
    car->SetInput(steer_, -Clamp01(brake), 0);
  else
    car->SetInput(steer_, Clamp01(throttle), Clamp01(brake));
}

}  // namespace sr
