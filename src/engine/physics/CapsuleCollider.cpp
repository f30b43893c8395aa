/*
 * Registers CapsuleCollider's scene-file fields: the shared collider ones, then radius, height and
 * direction.
 */
#include "platform/CapsuleCollider.h"

#include "engine/physics/ColliderFields.h"

namespace sr {

SR_REGISTER_COMPONENT(CapsuleCollider) {
  DescribeColliderFields(r);
  r.Field("radius", &CapsuleCollider::radius);
  r.Field("height", &CapsuleCollider::height);
  r.Field("direction", &CapsuleCollider::direction);
}

}  // namespace sr
