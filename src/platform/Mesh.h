#pragma once
// Geometry the renderer draws. Procedural: primitives by name, or mesh data built in code
// (road ribbons, car bodies). Per-vertex colours multiply the renderer's material colour.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

// Surface detail the renderer makes at start-up. A texture multiplies the material colour by
// about 1 on average, so a textured surface keeps its colour and only gains grain.
enum class SurfaceTexture : uint8_t { None, Asphalt, Gravel, Grass, Sand, Snow, Water, Chequer };
inline constexpr int kSurfaceTextures = 7;
inline SurfaceTexture SurfaceTextureNamed(std::string_view name) {
  constexpr std::string_view names[] = {"asphalt", "gravel", "grass", "sand", "snow", "water", "chequer"};
  for (int i = 0; i < kSurfaceTextures; ++i)
    if (name == names[i]) return static_cast<SurfaceTexture>(i + 1);
  return SurfaceTexture::None;
}

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;  // empty: white
  std::vector<uint32_t> indices;
  std::vector<SurfaceTexture> textures;  // per vertex; None or missing: the renderer's texture
  unsigned version = 0;       // bump after editing so GPU copies refresh
  // A mesh as long as a stage may come in sections (the first index of each), with a coarser
  // copy drawn instead where a section lies farther than farFrom metres from the eye (in a
  // 720-line view of 60 degrees: the renderer scales it to the view's pixels); section i of far
  // covers the ground of section i here. Only for drawing: colliders use this mesh.
  std::vector<uint32_t> sections;
  std::shared_ptr<MeshData> far;
  float farFrom = 0;
  // False for a mesh only ever drawn: once the renderer holds its copy it frees the arrays here,
  // so nothing (a collider, an edit) may read this mesh after its first frame.
  bool readable = true;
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
  // Projected along the surface's main axis from world space (or the object's own space, so
  // a banner's squares stay put on it); scale is repeats per metre.
  std::string texture;
  Vec2 textureScale{0.25f, 0.25f};
  Vec2 textureOffset{0, 0};
  bool textureLocal = false;
  std::shared_ptr<MeshData> mesh;  // overrides shape when set
};

}  // namespace sr
