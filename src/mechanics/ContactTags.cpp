/*
 * Resolves a contact to the object whose tag counts, preferring the rigid body's object over the
 * collider's.
 */
#include "mechanics/ContactTags.h"

#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace sr {

const SceneObject* BodyObjectOf(const Collider& other) {
  if (const Rigidbody* body = other.attachedRigidbody()) return &body->object();
  return &other.object();
}

const SceneObject* BodyObjectOf(const Collision& hit) {
  if (hit.rigidbody) return &hit.rigidbody->object();
  // Null when the hit has no collider either, so callers must check.
  return ColliderObjectOf(hit);
}

const SceneObject* ColliderObjectOf(const Collision& hit) {
  return hit.collider ? &hit.collider->object() : nullptr;
}

bool CarrierTagged(const Collider& other, std::string_view tag) {
  // No null check is needed, as this overload returns the address of an existing object.
  return BodyObjectOf(other)->CompareTag(tag);
}

}  // namespace sr
