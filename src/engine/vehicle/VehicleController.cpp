/*
 * Holds a car's tuning and latest driver input, and works out its speeds and steering lock from
 * the rigidbody. Enabling it joins a VehicleBinding to the current physics world, and the binding
 * then reads the tuning and input before each step. Input stays in force until the next SetInput.
 * Speeds here are in km/h, while the body's velocity is in m/s.
 */
#include "platform/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/VehicleBinding.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

namespace sr {

SR_REGISTER_COMPONENT(VehicleController) {
  r.Field("enable", &VehicleController::enable);
  r.Field("maxspeed", &VehicleController::maxspeed);
  r.Field("reverseSpeed", &VehicleController::reverseSpeed);
  r.Field("engineForce", &VehicleController::engineForce);
  r.Field("brakeForce", &VehicleController::brakeForce);
  r.Field("maxSteerAngle", &VehicleController::maxSteerAngle);
  r.Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle);
  r.Field("steerFadeSpeed", &VehicleController::steerFadeSpeed);
  r.Field("steerGripRatio", &VehicleController::steerGripRatio);
  r.Field("drive", &VehicleController::drive);
  r.Field("suspensionStiffness", &VehicleController::suspensionStiffness);
  r.Field("suspensionCompression", &VehicleController::suspensionCompression);
  r.Field("suspensionDamping", &VehicleController::suspensionDamping);
  r.Field("suspensionRestLength", &VehicleController::suspensionRestLength);
  r.Field("suspensionTravel", &VehicleController::suspensionTravel);
  r.Field("wheelRadius", &VehicleController::wheelRadius);
  r.Field("frictionSlip", &VehicleController::frictionSlip);
  r.Field("rollInfluence", &VehicleController::rollInfluence);
  r.Field("dragCoefficient", &VehicleController::dragCoefficient);
  r.Field("rollingResistance", &VehicleController::rollingResistance);
  r.Field("downforce", &VehicleController::downforce);
  r.Field("stability", &VehicleController::stability);
  r.Field("wheelPositions", &VehicleController::wheelPositions);
  r.Field("wheels", &VehicleController::wheels);
}

VehicleController::VehicleController() = default;
// Defaulted here, where VehicleBinding is a complete type and can be deleted.
VehicleController::~VehicleController() = default;

void VehicleController::OnEnable() {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return;
  // Kept across disabling, so a later bind still knows how each wheel visual sat before it was
  // steered and spun.
  if (!binding_) binding_ = std::make_unique<VehicleBinding>(*this);
  binding_->Join(*w);
}

void VehicleController::OnDisable() {
  if (binding_) binding_->Leave();
}

// Leaving twice is harmless: the second time there is no world or vehicle left to detach.
void VehicleController::OnDestroy() { OnDisable(); }

void VehicleController::SetInput(float steer, float throttle, float brake) {
  // NaN from a broken driver must not reach Bullet.
  steer_ = std::isfinite(steer) ? Clamp(steer, -1, 1) : 0;
  // Negative throttle drives backwards, so it keeps its sign; the brake runs from 0 to 1 only.
  throttle_ = std::isfinite(throttle) ? Clamp(throttle, -1, 1) : 0;
  brake_ = std::isfinite(brake) ? Clamp01(brake) : 0;
}

Rigidbody* VehicleController::body() const { return object().GetComponent<Rigidbody>(); }

// Along the car's floor: between steps the body carries the suspension's push against gravity
// for the next step, which would read as creeping at rest.
float VehicleController::CurrentSpeed() const {
  Rigidbody* rb = body();
  if (!rb) return 0.f;
  Vec3 v = rb->velocity();
  Vec3 up = transform().up();
  return Length(v - up * Dot(v, up)) * 3.6f;
}

// Signed, unlike CurrentSpeed: negative when rolling backwards, and near zero in a purely sideways
// slide that CurrentSpeed counts in full.
float VehicleController::ForwardSpeed() const {
  Rigidbody* rb = body();
  return rb ? Dot(rb->velocity(), transform().forward()) * 3.6f : 0.f;
}

float VehicleController::SteerAngleNow() const {
  float kmh = CurrentSpeed();
  float t = steerFadeSpeed > 0 ? Clamp01(kmh / steerFadeSpeed) : 0.f;
  float angle = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
  // The wheel angle of a turn at the tyres' grip, v^2 / r = grip * g on a turn of radius
  // wheelbase / tan(angle): more lock than a few times that only pushes the nose wide.
  float v = kmh / 3.6f;
  // Near standstill the division by v squared would blow up, and grip sets no useful limit there.
  if (steerGripRatio > 0 && v > 1.f) {
    float grip = steerGripRatio * std::max(0.3f, frictionSlip) * 9.81f;
    // With a wheelbase of 2.6 and grip of 9.81, 20 m/s allows about 3.7 degrees. At 40 m/s it
    // comes to 0.9, and the 1.5 floor below takes over so the car still answers the wheel.
    float limit = std::atan(wheelbase() * grip / (v * v)) * 57.29578f;
    angle = std::min(angle, std::max(limit, 1.5f));
  }
  return angle;
}

int VehicleController::wheelsOnGround() const { return binding_ ? binding_->wheelsOnGround() : 0; }

float VehicleController::wheelbase() const {
  // The binding's wheelbase is zero until its first bind has placed the wheels.
  return binding_ && binding_->wheelbase > 0 ? binding_->wheelbase : 2.6f;
}

void VehicleController::ResetPose(Vec3 position, Quat rotation) {
  if (Rigidbody* rb = body()) rb->ResetPose(position, rotation);
  else transform().SetPositionAndRotation(position, rotation);
  // Runs after the move and drops the spring compression and engine force left from the old place.
  // The driver's input is kept.
  if (binding_) binding_->ResetSuspension();
}

}  // namespace sr
