/*
 * Forwards global physics calls to the current PhysicsWorld. With no world, a raycast misses,
 * gravity reads -9.81 along y and SetGravity is dropped.
 */
#include "platform/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "platform/SceneObject.h"

namespace sr {

SceneObject& Collision::object() const {
  // Without a body the collider is dereferenced, so it has to be set by then.
  return rigidbody ? rigidbody->object() : collider->object();
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, hit);
}

Vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::SetGravity(Vec3 g) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

}  // namespace sr
