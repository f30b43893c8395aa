#pragma once
// A simulated body. Colliders on its object and on children without a body of their own make up
// its shape. Kinematic bodies ignore forces and follow the poses code gives their object.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

struct BodyProxy;  // engine side, opaque here

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
 public:
  float mass = 1.f;
  float drag = 0.f;          // linear damping, fraction of velocity lost per second
  float angularDrag = 0.05f;
  bool isKinematic = false;  // may be switched at any time; applied before the next step
  bool useGravity = true;
  Vec3 centerOfMass{};       // in the object's local space

  ~Rigidbody() override;
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(Vec3 w);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void SetKinematic(bool kinematic);
  // Teleport: object and body to the pose, motion stopped.
  void ResetPose(Vec3 position, Quat rotation);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Values set while the body is outside a world; it starts with them when it joins.
  Vec3 pendingVelocity{}, pendingAngularVelocity{};

 private:
  friend struct EngineAccess;
  BodyProxy* proxy_ = nullptr;
};

}  // namespace sr
