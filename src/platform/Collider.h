#pragma once
// Base of the collider components. A collider on an object under a Rigidbody becomes part of
// that body; without one it is static scenery. Triggers report overlaps instead of colliding.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class Rigidbody;
struct ColliderProxy;  // engine side, opaque here

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh };

  bool isTrigger = false;
  Vec3 center{};          // offset in the object's local space (ignored by mesh colliders)
  float friction = 0.5f;  // a body takes the values of its first collider
  float restitution = 0.f;
  // What a tyre meets here: "" or "road" grips fully; "gravel", "grass", "sand", "snow" and
  // "water" each grip less and hold the car back (the vehicle's surface table).
  std::string surface;

  ~Collider() override;
  virtual Shape shape() const = 0;
  // The body this collider moves with, or null for static scenery.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;


 private:
  friend struct EngineAccess;
  ColliderProxy* proxy_ = nullptr;
};

}  // namespace sr
