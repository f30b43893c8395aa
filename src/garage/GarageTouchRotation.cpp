/*
 * Turns a one-finger drag into a camera pose around the target. Start seeds the two running angles
 * from the object's present rotation. LateUpdate then adds the drag, limits the pitch and writes
 * position and rotation together, with orbitDistance supplying the radius.
 */
#include "garage/GarageTouchRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace sr {

void GarageTouchRotation::Start() {
  Vec3 e = transform().eulerAngles();
  x = e.y;
  y = e.x;
}

void GarageTouchRotation::LateUpdate() {
  SceneObject* t = target.get();
  if (!t) return;
  if (Input::touchCount() == 1) {
    Vec2 d = Input::GetTouch(0).deltaPosition;
    float dt = Time::deltaTime();
    x += d.x * dt * dragSpeed;
    // Canvas y grows downwards; a drag up raises the camera.
    y -= d.y * dt * dragSpeed;
  }
  // The stored angle itself is clamped, so dragging on past a limit builds up nothing and the
  // first move back shows at once.
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  Quat rotation = Quat::Euler({y, 2 * x, 0});
  // One rotation turns both the offset and the camera, so the target keeps its place in the view.
  Vec3 position = rotation * Vec3{minx, 0, -orbitDistance()} + t->transform().position();
  transform().SetPositionAndRotation(position, rotation);
}

float GarageTouchRotation::orbitDistance() const {
  const Camera* camera = object().GetComponent<Camera>();
  if (fitWidth <= 0 || !camera || camera->orthographic) return distance;
  constexpr float kHalfDegToRad = 3.14159265f / 360.f;
  // Half the view's width at one unit of distance. With a 60 degree field of view and aspect 0.5
  // this is about 0.289, so a fitWidth of 6 needs 3 / 0.289, about 10.4 units, which beats a
  // distance of 10.
  float halfWidth = std::tan(camera->fieldOfView * kHalfDegToRad) * camera->aspect();
  return halfWidth > 0 ? std::max(distance, fitWidth * 0.5f / halfWidth) : distance;
}

float GarageTouchRotation::ClampAngle(float angle, float min, float max) {
  // Takes off a single 720 at most: 730 becomes 10 before the limits apply.
  if (angle < -720) angle += 720;
  if (angle > 720) angle -= 720;
  return Clamp(angle, min, max);
}

SR_REGISTER_COMPONENT(GarageTouchRotation) {
  r.Field("target", &GarageTouchRotation::target);
  r.Field("distance", &GarageTouchRotation::distance);
  r.Field("yMinLimit", &GarageTouchRotation::yMinLimit);
  r.Field("yMaxLimit", &GarageTouchRotation::yMaxLimit);
  r.Field("minx", &GarageTouchRotation::minx);
  r.Field("dragSpeed", &GarageTouchRotation::dragSpeed);
  r.Field("fitWidth", &GarageTouchRotation::fitWidth);
}

}  // namespace sr
