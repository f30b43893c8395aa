#pragma once
#include "platform/Collider.h"

namespace sr {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;  // end to end, caps included
  int direction = 1;   // axis: 0 X, 1 Y, 2 Z
  Shape shape() const override { return Shape::Capsule; }
};

}  // namespace sr
