/*
 * Derives world position, rotation and scale from local values by recursing through the owners'
 * parents. Nothing is cached here, so each read costs one walk up the chain and reflects the
 * parents' current values.
 */
#include "platform/Transform.h"

#include "platform/SceneObject.h"

namespace sr {

const Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return localPosition_;
  return p->TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  Vec3 s = p->lossyScale();
  return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

// Scales, then rotates, then moves: x 1 with scale 2, no rotation and position 5 becomes 7 in the
// parent's space.
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  Vec3 inParent = localPosition_ + localRotation_ * scaled;
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes the outermost parent first, then reverses the local steps: 7 - 5 = 2, and 2 / 2 = 1. An
// axis with zero scale is divided by 1 to avoid infinities.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vec3 d = localRotation_.Inverse() * (inParent - localPosition_);
  auto safe = [](float v) { return v != 0 ? v : 1.f; };
  return {d.x / safe(localScale_.x), d.y / safe(localScale_.y), d.z / safe(localScale_.z)};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

}  // namespace sr
