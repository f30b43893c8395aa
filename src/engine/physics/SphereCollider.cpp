/*
 * Registers the sphere collider's radius after the fields described by the shared helper.
 */
#include "platform/SphereCollider.h"

#include "engine/physics/ColliderFields.h"

namespace sr {

SR_REGISTER_COMPONENT(SphereCollider) {
  DescribeColliderFields(r);
  r.Field("radius", &SphereCollider::radius);
}

}  // namespace sr
