#pragma once
// Scene-file fields every collider type shares.
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"

namespace sr {

template <class T>
void DescribeColliderFields(TypeBuilder<T>& r) {
  r.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
  r.Field("center", static_cast<Vec3 T::*>(&Collider::center));
  r.Field("friction", static_cast<float T::*>(&Collider::friction));
  r.Field("restitution", static_cast<float T::*>(&Collider::restitution));
  r.Field("surface", static_cast<std::string T::*>(&Collider::surface));
}

}  // namespace sr
