/*
 * Compares the pointer with its place last frame and turns the object about an axis square to the
 * movement. The press frame only records the pointer, so a new drag does not start with a turn
 * from an old position.
 */
#include "cameras/RollCamera.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Transform.h"

namespace sr {

namespace {
constexpr float kStepDegrees = 4;
}

Vec3 RollCamera::ViewportPointer() const {
  Vec2 m = Input::mousePosition();
  Camera* cam = Camera::main();
  if (!cam) return {m.x / Screen::width(), 1 - m.y / Screen::height(), 0};
  return cam->ScreenToViewportPoint({m.x, m.y, 0});
}

void RollCamera::Update() {
  if (Input::GetMouseButtonDown(0)) {
    prevMousePosition = ViewportPointer();
    return;
  }
  if (!Input::GetMouseButton(0)) return;
  Vec3 p = ViewportPointer();
  Vec3 d = prevMousePosition - p;
  Vec3 axis{d.y, -d.x, d.z};
  prevMousePosition = p;
  float len = Length(axis);
  if (len < 1e-9f) return;  // no movement: no turn
  // Only the axis direction is used: a drag right by 0.1 or 0.3 gives the same 4 degrees about y.
  Quat turn = Quat::AxisAngle(axis * (1 / len), kStepDegrees * 3.14159265f / 180);
  transform().SetRotation(turn * transform().rotation());
}

SR_REGISTER_COMPONENT(RollCamera) {}

}  // namespace sr
