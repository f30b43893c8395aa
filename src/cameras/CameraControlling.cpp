/*
 * Pans the main camera from a single touch. The press stores the world point under the finger;
 * each move casts a new ray there and shifts the camera back by the difference.
 */
#include "cameras/CameraControlling.h"

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace sr {

Vec2 CameraControlling::getWorldPoint(Vec2 screenPoint) const {
  Camera* cam = Camera::main();
  if (!cam) return {0, 0};
  Ray ray = cam->ScreenPointToRay(screenPoint);
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, 1e6f, hit)) return {0, 0};
  return {hit.point.x, hit.point.y};
}

void CameraControlling::Update() {
  if (Input::touchCount() != 1) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Touch t = Input::GetTouch(0);
  if (t.phase == TouchPhase::Began) {
    worldStartPoint = getWorldPoint(t.position);
  } else if (t.phase == TouchPhase::Moved) {
    Vec2 d = getWorldPoint(t.position) - worldStartPoint;
    Transform& ct = cam->transform();
    // The start point is never advanced, because moving the camera brings it back under the
    // finger: started at x 4, now over 6, the camera goes 2 against its right.
    ct.SetPosition(ct.position() - ct.right() * d.x - ct.up() * d.y);
  }
}

SR_REGISTER_COMPONENT(CameraControlling) {}

}  // namespace sr
