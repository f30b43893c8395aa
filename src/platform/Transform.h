#pragma once
#include "platform/Math.h"

namespace sr {

class SceneObject;

// Pose of a scene object relative to its parent. World values are derived on demand: scene
// hierarchies are shallow, and a cache would have to be invalidated across reparenting.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; ++version_; }
  void SetLocalRotation(Quat q) { localRotation_ = q; ++version_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; ++version_; }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }
  Vec3 eulerAngles() const { return rotation().EulerDegrees(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  void Translate(Vec3 world) { SetPosition(position() + world); }
  void Rotate(Vec3 eulerDeg) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDeg)); }
  void LookAt(Vec3 target, Vec3 up = {0, 1, 0}) {
    Vec3 d = target - position();
    if (Length(d) > 1e-6f) SetRotation(Quat::LookRotation(d, up));
  }

  SceneObject& object() const { return *owner_; }
  const Transform* parent() const;
  // Bumped on every local change; renderers and physics use it to skip unchanged poses.
  unsigned version() const { return version_; }

 private:
  SceneObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  unsigned version_ = 0;
};

}  // namespace sr
