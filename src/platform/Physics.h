#pragma once
// Physics as game code sees it: colliders, bodies, contacts and rays. The engine runs it at the
// runtime's fixed step and delivers contacts after each step.
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/Collider.h"
#include "platform/MeshCollider.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"

namespace sr {

// What OnCollisionEnter receives: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider; its object's tag is the collider's tag
  Rigidbody* rigidbody = nullptr;  // the body it belongs to, null for static scenery
  Vec3 point;                      // a contact point, world space
  Vec3 normal;                     // pointing from the other collider towards the receiver
  Vec3 relativeVelocity;           // receiver's velocity minus the other's
  // The object that carries the other's physics: the body's object, else the collider's.
  SceneObject& object() const;
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

class Physics {
 public:
  // First collider hit along the ray within maxDistance. Triggers are skipped unless asked for.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers = false);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f);
  static Vec3 gravity();
  static void SetGravity(Vec3 g);
};

}  // namespace sr
