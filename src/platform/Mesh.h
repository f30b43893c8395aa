#pragma once
// Geometry the renderer draws. Procedural: primitives by name, or mesh data built in code
// (road ribbons, car bodies). Per-vertex colours multiply the renderer's material colour.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;  // empty: white
  std::vector<uint32_t> indices;
  unsigned version = 0;       // bump after editing so GPU copies refresh
};

// Draws a primitive ("box", "cylinder", "sphere", "plane", "cone", "capsule") or a mesh.
// Primitives are unit sized (box 1x1x1 centred, cylinder radius 0.5 height 1 along Y, plane
// 1x1 in XZ); the object's scale sizes them.
class MeshRenderer : public Component {
 public:
  std::string shape = "box";
  Color color{0.8f, 0.8f, 0.8f, 1};
  bool castShadow = false;  // blob shadow under the object
  bool unlit = false;
  std::shared_ptr<MeshData> mesh;  // overrides shape when set
};

}  // namespace sr
