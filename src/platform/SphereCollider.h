/*
 * A ball-shaped collider, one unit across by default, identified through shape().
 */
#pragma once
#include "platform/Collider.h"

namespace sr {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  Shape shape() const override { return Shape::Sphere; }
};

}  // namespace sr
