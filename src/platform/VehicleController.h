#pragma once
// Drive controller of a raycast car. Needs a Rigidbody on the same object (its mass is the
// car's mass). Inputs come from a driver component each physics step; tuning fields may be
// changed at any time and apply from the next step (wheel positions only when enabled).
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rigidbody.h"

namespace sr {

class SceneObject;
struct VehicleBinding;  // engine side, opaque here

class VehicleController : public Component {
 public:
  VehicleController();
  ~VehicleController() override;

  bool enable = true;           // false: no drive, brakes held
  float maxspeed = 220;         // km/h; the drive fades out towards this speed and stops at it
  float reverseSpeed = 40;      // km/h
  // N at full throttle from standstill, shared by the driven wheels. The pull falls along a
  // torque curve to nothing at maxspeed, so raising maxspeed (a boost) pulls harder at any speed.
  float engineForce = 9000;
  float brakeForce = 14000;     // N at full brake, shared by all wheels
  float maxSteerAngle = 30;     // degrees at walking pace
  float highSpeedSteerAngle = 7;  // degrees at steerFadeSpeed and above
  float steerFadeSpeed = 180;   // km/h
  // Full lock at speed asks the front tyres for this many times the grip they have, no more:
  // a little over 1 lets a slide be caught, far over it only scrubs speed.
  float steerGripRatio = 1.6f;
  std::string drive = "rear";   // driven wheels: "front", "rear" or "all"

  float suspensionStiffness = 35;    // per unit of car mass (Bullet's convention)
  float suspensionCompression = 3.f; // damping while compressing
  float suspensionDamping = 4.f;     // damping while extending
  float suspensionRestLength = 0.25f;
  float suspensionTravel = 0.2f;     // m
  float wheelRadius = 0.34f;
  float frictionSlip = 2.f;          // tyre grip, about the sideways g the car can pull
  float rollInfluence = 0.1f;        // 1: physical body roll, 0: none
  float dragCoefficient = 0.35f;     // N per (m/s)^2
  float rollingResistance = 200;     // N while coasting
  float downforce = 0.8f;            // N per (m/s)^2, pressing the tyres down at speed
  // 0..1: how hard the car is held upright (roll and pitch towards the road) and kept from
  // spinning faster than its grip can turn it. 0 leaves it all to the physics.
  float stability = 1;

  // Wheel centres at rest, car-local, in the order front-left, front-right, rear-left,
  // rear-right (more pairs may follow; the first two steer). Empty: the wheel objects' own
  // positions.
  std::vector<Vec3> wheelPositions;
  // Wheel visuals posed each step (steer and spin). Empty: children named "WheelFL",
  // "WheelFR", "WheelRL", "WheelRR".
  std::vector<Ref<SceneObject>> wheels;

  // steer -1 (left) .. 1 (right); throttle -1 (reverse) .. 1; brake 0 .. 1.
  void SetInput(float steer, float throttle, float brake);
  float steerInput() const { return steer_; }
  float throttleInput() const { return throttle_; }
  float brakeInput() const { return brake_; }

  float CurrentSpeed() const;   // km/h over the ground, always >= 0
  float ForwardSpeed() const;   // km/h along the car's nose, negative when reversing
  float SteerAngleNow() const;  // degrees available at the current speed
  int wheelsOnGround() const;
  float wheelbase() const;      // m between the axles, once enabled
  Rigidbody* body() const;
  // Teleport for respawn and rewind: pose set, motion and suspension state cleared.
  void ResetPose(Vec3 position, Quat rotation);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float steer_ = 0, throttle_ = 0, brake_ = 0;
  std::unique_ptr<VehicleBinding> binding_;
};

}  // namespace sr
