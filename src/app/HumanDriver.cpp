#include "app/HumanDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/RoadBuilder.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/VehicleController.h"

namespace sr {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kRadToDeg = 57.29578f;

float Towards(float current, float target, float step) {
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}
}  // namespace

void HumanDriver::Start() {
  if (VehicleController* c = object().GetComponentInParent<VehicleController>()) car_ = c;
  rng_.seed(seed);
  assist_.LoadSettings();
}

// Pure pursuit to a point lookMin + v * lookTime ahead, lateral metres right of the centre.
float HumanDriver::SteerFor(VehicleController& car, float lateral) {
  RoadBuilder& road = *route.get();
  float v = std::max(0.f, car.ForwardSpeed() / 3.6f);
  float ahead = along_ + lookMin + v * lookTime;
  if (!road.isClosed()) ahead = std::min(ahead, road.length());
  Vec3 aim = road.PointAt(ahead, lateral);
  const Transform& t = car.transform();
  Vec3 local = t.rotation().Inverse() * (aim - t.position());
  float d2 = local.x * local.x + local.z * local.z;
  if (d2 < 0.25f) return 0;
  float angle = std::atan(2.f * local.x / d2 * car.wheelbase()) * kRadToDeg;
  if (local.z < 0) angle = local.x >= 0 ? 90.f : -90.f;
  return Clamp(angle / std::max(1.f, car.SteerAngleNow()), -1, 1);
}

// It judges bends by eye over the next few seconds and brakes for the ones it cannot make.
bool HumanDriver::BendTooSharpAhead(float speed) const {
  RoadBuilder& road = *route.get();
  float view = 15 + speed * 2.5f;
  for (float d = 5; d <= view; d += 5) {
    float k = std::fabs(road.SampleAt(along_ + d).curvature);
    if (k < 1e-4f) continue;
    float safe = std::sqrt(trustedGrip * kGravity / k);
    if (speed <= safe) continue;
    float needed = (speed * speed - safe * safe) / (2 * d);
    if (needed > brakeDecel * 0.8f) return true;
  }
  return false;
}

HumanDriver::Command HumanDriver::Decide(VehicleController& car) {
  float dt = Time::fixedDeltaTime();
  std::uniform_real_distribution<float> unit(-1.f, 1.f);
  // The line it means to take drifts from one side to the other every few seconds.
  if ((lineTimer_ -= dt) <= 0) {
    lineTarget_ = unit(rng_) * lineWander;
    lineTimer_ = 2.f + 2.f * std::fabs(unit(rng_));
  }
  line_ = Towards(line_, lineTarget_, 0.8f * dt);
  if ((shakeTimer_ -= dt) <= 0) {
    shake_ = unit(rng_) * steerNoise;
    shakeTimer_ = 0.15f;
  }
  float speed = std::max(0.f, car.ForwardSpeed() / 3.6f);
  float steer = Clamp(SteerFor(car, line_) + shake_, -1, 1);
  bool brake = BendTooSharpAhead(speed);
  bool throttle = !brake && !assist_.autoAccelerate;
  return {steer, throttle ? 1.f : 0.f, brake ? 1.f : 0.f};
}

// Beached against a barrier, a person backs out and tries again: the held brake, which at a
// standstill drives backwards.
bool HumanDriver::Unstick(VehicleController& car, float dt) {
  if (reversing_ > 0) {
    reversing_ -= dt;
    car.SetInput(-steer_, -1, 0);
    return true;
  }
  stuck_ = car.enable && std::fabs(car.ForwardSpeed()) < 3.f ? stuck_ + dt : 0;
  if (stuck_ < 1.5f) return false;
  stuck_ = 0;
  reversing_ = 1.f;
  return true;
}

void HumanDriver::FixedUpdate() {
  VehicleController* car = car_.get();
  RoadBuilder* road = route.get();
  if (!car || !road) return;
  float dt = Time::fixedDeltaTime();
  Vec3 at = car->transform().position();
  // After a teleport (a rewind, a put-back) it looks round afresh for where it is.
  bool jumped = along_ < 0 || Distance(at, last_) > 10.f;
  along_ = jumped ? road->DistanceAlong(at) : road->DistanceAlong(at, along_, 40);
  last_ = at;
  pending_.push_back(Decide(*car));
  size_t delay = static_cast<size_t>(std::lround(reaction / dt));
  if (pending_.size() <= delay) return;
  Command c = pending_.front();
  pending_.pop_front();
  if (adviseOnly) {
    advice_ = c;
    return;
  }
  if (Unstick(*car, dt)) return;
  touchedThrottle_ = touchedThrottle_ || c.throttle > 0;
  DriveAssist::Controls in = assist_.Apply({c.steer, c.throttle, c.brake}, at);
  steer_ = Towards(steer_, Clamp(in.steer, -1, 1), steerRate * dt);
  car->SetInput(steer_, in.throttle, in.brake);
}

}  // namespace sr
