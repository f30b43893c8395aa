/*
 * A press stores the pointer and the object's position; while the button is held, each Update
 * moves the object from that stored position by the world distance between the two pointer points.
 * Starting from the press each time keeps rounding errors from adding up.
 */
#include "cameras/ViewDrag.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Transform.h"

namespace sr {

void ViewDrag::Update() {
  Vec2 m = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    hit_position = {m.x, m.y, 0};
    camera_position = transform().position();
    return;
  }
  if (!Input::GetMouseButton(0)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  current_position = {m.x, m.y, 0};
  // Depth of the ground below a camera looking straight down: its height.
  float z = camera_position.y;
  // Both points use the camera as it stands now, so its movement since the press cancels out in b
  // - a.
  Vec3 a = cam->ScreenToWorldPoint({current_position.x, current_position.y, z});
  Vec3 b = cam->ScreenToWorldPoint({hit_position.x, hit_position.y, z});
  Vec3 p = camera_position + (b - a);
  if (bounded) {
    // std::clamp needs low <= high; with limits 5 and 0 the inner max pins the axis to 5.
    p.x = std::clamp(p.x, minPosition.x, std::max(minPosition.x, maxPosition.x));
    p.y = std::clamp(p.y, minPosition.y, std::max(minPosition.y, maxPosition.y));
    p.z = std::clamp(p.z, minPosition.z, std::max(minPosition.z, maxPosition.z));
  }
  transform().SetPosition(p);
}

SR_REGISTER_COMPONENT(ViewDrag) {
  r.Field("bounded", &ViewDrag::bounded);
  r.Field("minPosition", &ViewDrag::minPosition);
  r.Field("maxPosition", &ViewDrag::maxPosition);
}

}  // namespace sr
