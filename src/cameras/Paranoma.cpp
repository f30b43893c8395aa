/*
 * A press over this object, and not over the UI, starts a drag that lasts until the button is
 * released, even if the pointer leaves the collider. While it lasts, horizontal mouse movement
 * becomes a turn.
 */
#include "cameras/Paranoma.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace sr {

bool Paranoma::OverMe() const {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Ray ray = cam->ScreenPointToRay(Input::mousePosition());
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, 1e6f, hit) || !hit.collider) return false;
  // Walks up the parents, so a hit on a child's collider counts as this object.
  for (SceneObject* o = &hit.collider->object(); o; o = o->parent())
    if (o == &object()) return true;
  return false;
}

void Paranoma::Update() {
  // A drag belongs to the object it started on, as a mouse drag does.
  if (Input::GetMouseButtonDown(0)) dragging_ = !Input::pointerOverUi() && OverMe();
  if (!Input::GetMouseButton(0)) dragging_ = false;
  if (!dragging_) return;
  float deg = -rotspeed * Input::GetAxis("Mouse X");
  if (deg == 0) return;
  // Multiplied on the left, the turn is about the world's vertical however the object is tilted.
  transform().SetRotation(Quat::AxisAngle({0, 1, 0}, deg * 3.14159265f / 180) * transform().rotation());
}

SR_REGISTER_COMPONENT(Paranoma) {}

}  // namespace sr
