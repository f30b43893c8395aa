#pragma once
// Triangle-mesh collider for roads, barriers and terrain. Without its own mesh it takes the
// MeshRenderer's mesh on the same object, so visuals and collision cannot drift apart.
#include <memory>

#include "platform/Collider.h"
#include "platform/Mesh.h"

namespace sr {

class MeshCollider : public Collider {
 public:
  std::shared_ptr<MeshData> mesh;
  // A moving body cannot carry a concave mesh: under a Rigidbody the mesh's convex hull is used
  // whatever this says.
  bool convex = false;
  Shape shape() const override { return Shape::Mesh; }
};

}  // namespace sr
