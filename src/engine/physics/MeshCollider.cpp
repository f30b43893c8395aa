/*
 * Registers MeshCollider's scene-file fields: the shared collider ones plus convex.
 */
#include "platform/MeshCollider.h"

#include "engine/physics/ColliderFields.h"

namespace sr {

SR_REGISTER_COMPONENT(MeshCollider) {
  DescribeColliderFields(r);
  r.Field("convex", &MeshCollider::convex);
}

}  // namespace sr
