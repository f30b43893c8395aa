/*
 * Registers BoxCollider's scene-file fields: the shared collider ones plus size.
 */
#include "platform/BoxCollider.h"

#include "engine/physics/ColliderFields.h"

namespace sr {

SR_REGISTER_COMPONENT(BoxCollider) {
  DescribeColliderFields(r);
  r.Field("size", &BoxCollider::size);
}

}  // namespace sr
