#pragma once
#include "platform/Collider.h"

namespace sr {

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};  // full extents, scaled by the object's scale
  Shape shape() const override { return Shape::Box; }
};

}  // namespace sr
