/*
 * Rewrites the position from the target's each frame, so the small z offset (0.05 at 60 frames a
 * second) never builds up.
 */
#include "cameras/CameraRotation.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sr {

void CameraRotation::LateUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  transform().SetPosition(t->transform().position() + Vec3{0, 0, 3 * Time::deltaTime()});
}

SR_REGISTER_COMPONENT(CameraRotation) { r.Field("target", &CameraRotation::target); }

}  // namespace sr
