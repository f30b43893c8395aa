#pragma once
// Unit-sized procedural shapes for MeshRenderer's "shape" names. Triangles wind so that
// Cross(b - a, c - a) points out of the shape; the renderer culls the other side.
#include <string_view>

#include "platform/Mesh.h"

namespace sr {

struct Bounds {
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

// False for an unknown name (out is left empty).
bool BuildPrimitive(std::string_view shape, MeshData& out);
Bounds ComputeBounds(const MeshData& mesh);
// Fills missing normals from the triangles, so hand-built meshes still catch the light.
void EnsureNormals(MeshData& mesh);

}  // namespace sr
