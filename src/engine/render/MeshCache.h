#pragma once
// GPU copies of meshes: the primitives once each, code-built MeshData while its owner keeps it
// (a changed version re-uploads it; a dropped one is freed at the next sweep).
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Primitives.h"
#include "platform/Mesh.h"

namespace sr {

// A run of a big mesh's triangles, culled on its own: a road or its barriers span the whole
// stage, and Mesa shades, clips and bins every vertex of a draw on the game's thread.
struct MeshPiece {
  GLsizei firstIndex = 0, indexCount = 0;
  Vec3 center;
  float radius = 0;
  GLsizei farFirstIndex = 0, farIndexCount = 0;  // its coarse copy, when the mesh has one
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Bounds bounds;
  bool cull = false;  // closed shapes of known winding; built meshes are drawn two-sided
  bool textured = false;  // some vertex names its own surface texture
  std::vector<MeshPiece> pieces;  // in index order; empty for a mesh drawn whole
  float farFrom = 0;  // m to a piece beyond which its far copy is drawn, when pieces have one
};

class MeshCache {
 public:
  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();

  // Null when there is nothing to draw (an unknown shape, an empty mesh).
  const GpuMesh* Get(const MeshRenderer& r);
  void Sweep();
  size_t size() const { return prims_.size() + data_.size(); }

  // Instance attributes 3..11 read per-instance data: a model matrix, normal matrix rows
  // (w of the first: unlit, second: texture, third: object-space projection), a colour and
  // the texture's scale and offset. Attribute 12 is the vertex's own texture.
  static constexpr GLuint kFirstInstanceAttribute = 3;
  static constexpr GLuint kInstanceAttributes = 9;
  static constexpr GLuint kTextureAttribute = 12;
  // Meshes are written along their length (a road section by section), so consecutive
  // triangles lie together; a piece of a road is a few tens of metres.
  static constexpr size_t kPieceTriangles = 256;

 private:
  struct DataEntry {
    std::weak_ptr<MeshData> data;
    unsigned version = 0;
    GpuMesh mesh;
  };
  static GpuMesh Upload(const MeshData& m, bool cull);
  static void Free(GpuMesh& g);
  static void Release(MeshData& m);  // of a mesh that is not readable, once uploaded

  std::map<std::string, GpuMesh, std::less<>> prims_;
  std::map<std::string, bool, std::less<>> unknown_;
  std::unordered_map<const MeshData*, DataEntry> data_;
};

}  // namespace sr
