/*
 * Turns mesh arrays and named primitives into GL buffers and keeps them for reuse. Get finds or
 * creates an entry; Upload mends the source if needed, cuts it into pieces, joins an optional far
 * copy behind the near one and records the vertex layout in a vertex array. Code-built meshes are
 * keyed by address and checked by weak pointer and version, and Sweep frees those whose owner is
 * gone. GpuMesh has no destructor of its own, so an entry has to pass through Free before it is
 * erased, with the GL context current.
 */
#include "engine/render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace sr {
namespace {

// One interleaved vertex of 32 bytes. Upload describes it to GL by offsetof and sizeof, so a
// changed field type or count needs its attribute call changed too.
struct Vertex {
  float pos[3];
  float normal[3];
  uint8_t color[4];
  uint8_t texture[4];  // [0]: a SurfaceTexture, the rest padding
};

// Rounds to nearest after clamping: 0.5 gives 127.5 + 0.5, stored as 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); }

// Bounds of the triangles indices[first, end) of positions.
MeshPiece PieceOf(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices, size_t first, size_t end) {
  // Needs first < end and valid indices, since the first vertex is read before any check. The
  // sphere is centred on the box with half its diagonal as radius, so it holds every corner.
  Vec3 lo = positions[indices[first]], hi = lo;
  for (size_t i = first; i < end; ++i) {
    const Vec3& p = positions[indices[i]];
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
  }
  return {static_cast<GLsizei>(first), static_cast<GLsizei>(end - first), (lo + hi) * 0.5f, Length(hi - lo) * 0.5f};
}

std::vector<MeshPiece> SplitIntoPieces(const MeshData& m) {
  std::vector<MeshPiece> pieces;
  size_t per = MeshCache::kPieceTriangles * 3;
  // Below two full pieces the list stays empty and the mesh is drawn whole. With 256 triangles a
  // piece, 600 triangles (1800 indices) become runs of 768, 768 and 264 indices.
  if (m.indices.size() < 2 * per) return pieces;
  for (size_t first = 0; first < m.indices.size(); first += per)
    pieces.push_back(PieceOf(m.positions, m.indices, first, std::min(m.indices.size(), first + per)));
  return pieces;
}

// Ends of the sections a builder marked, or nothing when they don't cut the indices into
// whole, rising runs of triangles.
std::vector<size_t> SectionEnds(const MeshData& m) {
  // Sections hold start offsets, so each ends where the next begins and the last at the end of the
  // indices: starts 0, 6, 12 of 18 indices give ends 6, 12, 18. One bad section discards them all.
  std::vector<size_t> ends;
  for (size_t i = 0; i < m.sections.size(); ++i) {
    size_t first = m.sections[i], end = i + 1 < m.sections.size() ? m.sections[i + 1] : m.indices.size();
    if (first % 3 || end % 3 || end <= first || end > m.indices.size() || (i == 0 && first != 0)) return {};
    ends.push_back(end);
  }
  return ends;
}

// A triangle naming a vertex the mesh lacks would make the driver read past the buffer.
bool IndicesValid(const MeshData& m) {
  if (m.indices.size() % 3) return false;
  for (uint32_t i : m.indices)
    if (i >= m.positions.size()) return false;
  return true;
}

// Keeps the order of the remaining triangles. An incomplete last one goes too: of 7 indices, at
// most the first 6 survive.
void DropBadTriangles(MeshData& m) {
  std::vector<uint32_t> kept;
  kept.reserve(m.indices.size());
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    if (m.indices[i] < m.positions.size() && m.indices[i + 1] < m.positions.size() && m.indices[i + 2] < m.positions.size())
      kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
  m.indices.swap(kept);
  m.sections.clear();  // they no longer match the triangles
}

// The sections of near and far as pieces, far's indices following near's; empty when the two
// don't pair up section for section.
std::vector<MeshPiece> PairedPieces(const MeshData& near, const MeshData& far) {
  std::vector<size_t> nearEnds = SectionEnds(near), farEnds = SectionEnds(far);
  // A single section would be no better than drawing the mesh whole, so at least two are needed.
  if (nearEnds.size() < 2 || nearEnds.size() != farEnds.size()) return {};
  std::vector<MeshPiece> pieces;
  for (size_t i = 0; i < nearEnds.size(); ++i) {
    MeshPiece p = PieceOf(near.positions, near.indices, near.sections[i], nearEnds[i]);
    // Upload puts far's indices after all of near's, so with 900 near indices a far section
    // starting at 30 begins at 930.
    p.farFirstIndex = static_cast<GLsizei>(near.indices.size() + far.sections[i]);
    p.farIndexCount = static_cast<GLsizei>(farEnds[i] - far.sections[i]);
    pieces.push_back(p);
  }
  return pieces;
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [k, g] : prims_) Free(g);
  for (auto& [k, e] : data_) Free(e.mesh);
}

// Resetting g clears the names, so a second Free of the same mesh deletes nothing.
void MeshCache::Free(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = GpuMesh{};
}

namespace {

// A mesh as its builder made it, or a mended copy when it lacks normals or indices or names a
// vertex it lacks: a road's arrays are megabytes, so a whole one is not copied.
const MeshData& Whole(const MeshData& m, MeshData& mended) {
  // The result refers either to m or to mended, so the caller has to keep both alive while using
  // it.
  if (m.normals.size() == m.positions.size() && !m.indices.empty() && IndicesValid(m)) return m;
  mended = m;
  mended.far = nullptr;
  EnsureNormals(mended);
  // Without indices, consecutive positions form triangles; size / 3 * 3 leaves out a remainder, so
  // 8 positions give 6 indices.
  if (mended.indices.empty())
    for (uint32_t i = 0; i < mended.positions.size() / 3 * 3; ++i) mended.indices.push_back(i);
  if (!IndicesValid(mended)) DropBadTriangles(mended);
  return mended;
}

// Normals are read without a bounds check, which relies on Whole having matched their count to the
// positions. Missing colours become white and missing textures 0. textured is only ever raised, so
// near and far can share one flag.
void AppendVertices(const MeshData& m, std::vector<Vertex>& verts, bool& textured) {
  size_t first = verts.size();
  verts.resize(first + m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vertex& v = verts[first + i];
    std::memcpy(v.pos, &m.positions[i], sizeof v.pos);
    std::memcpy(v.normal, &m.normals[i], sizeof v.normal);
    Color c = i < m.colors.size() ? m.colors[i] : Color{1, 1, 1, 1};
    v.color[0] = Byte(c.r);
    v.color[1] = Byte(c.g);
    v.color[2] = Byte(c.b);
    v.color[3] = Byte(c.a);
    v.texture[0] = i < m.textures.size() ? static_cast<uint8_t>(m.textures[i]) : 0;
    if (v.texture[0]) textured = true;
  }
}

}  // namespace

GpuMesh MeshCache::Upload(const MeshData& src, bool cull) {
  GpuMesh g;
  // An empty result has indexCount 0, which Get reports as null for code-built meshes.
  if (src.positions.empty()) return g;
  MeshData mendedNear, mendedFar;
  const MeshData& m = Whole(src, mendedNear);
  if (m.indices.empty()) return g;
  // The far copy shares the buffers, after the near one, only when it is whole and pairs up.
  const MeshData* far = nullptr;
  if (src.far && !src.far->positions.empty() && !src.far->indices.empty()) {
    far = &Whole(*src.far, mendedFar);
    g.pieces = PairedPieces(m, *far);
  }
  // Unpaired copies are dropped here, before the buffers are sized, and the near mesh is split by
  // triangle count instead.
  if (g.pieces.empty()) {
    far = nullptr;
    g.pieces = SplitIntoPieces(m);
  }
  std::vector<Vertex> verts;
  verts.reserve(m.positions.size() + (far ? far->positions.size() : 0));
  AppendVertices(m, verts, g.textured);
  std::vector<uint32_t> joined;
  if (far) {
    g.farFrom = src.farFrom;
    AppendVertices(*far, verts, g.textured);
    joined.reserve(m.indices.size() + far->indices.size());
    joined.insert(joined.end(), m.indices.begin(), m.indices.end());
    // Far indices count from far's own first vertex. Behind 100 near vertices, far index 5 must
    // become 105.
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (uint32_t i : far->indices) joined.push_back(base + i);
  }
  const std::vector<uint32_t>& indices = far ? joined : m.indices;
  g.bounds = ComputeBounds(src);
  g.cull = cull;
  // Counts the near triangles only, so a draw of the whole mesh stops before the far copy.
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  // The vertex array records the index buffer binding and the attribute pointers, so it must be
  // bound before both are set.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(kTextureAttribute);
  // Not normalised, unlike the colour: a stored 3 reaches the shader as 3.0, not 3/255.
  glVertexAttribPointer(kTextureAttribute, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, texture)));
  // Attributes 3 to 11 advance once per instance. They are enabled without a pointer here, so an
  // instance buffer has to be attached before drawing.
  for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return g;
}

// The returned pointer stays valid while other entries are added, but not past a re-upload of the
// same mesh or the Sweep that drops it.
const GpuMesh* MeshCache::Get(const MeshRenderer& r) {
  if (r.mesh) {
    const MeshData* key = r.mesh.get();
    auto it = data_.find(key);
    // The same address may be a new mesh after the old one died: check the weak pointer too.
    if (it != data_.end() && (it->second.data.lock() != r.mesh || it->second.version != r.mesh->version)) {
      Free(it->second.mesh);
      data_.erase(it);
      it = data_.end();
    }
    if (it == data_.end()) {
      // Empty meshes get an entry as well, so they are not uploaded again on every call.
      DataEntry e{r.mesh, r.mesh->version, Upload(*r.mesh, false)};
      it = data_.emplace(key, e).first;
      // Release empties the arrays, so it can only follow Upload, which reads both the near and
      // the far copy.
      if (r.mesh->far && !r.mesh->far->readable) Release(*r.mesh->far);
      if (!r.mesh->readable) Release(*r.mesh);
    }
    return it->second.mesh.indexCount > 0 ? &it->second.mesh : nullptr;
  }
  auto it = prims_.find(r.shape);
  if (it != prims_.end()) return &it->second;
  // Remembering failed names keeps the log to one line per unknown shape instead of one per call.
  if (unknown_.count(r.shape)) return nullptr;
  MeshData m;
  if (!BuildPrimitive(r.shape, m)) {
    Log::Write("MeshRenderer: unknown shape '" + r.shape + "' on " + r.object().path());
    unknown_[r.shape] = true;
    return nullptr;
  }
  return &prims_.emplace(r.shape, Upload(m, true)).first->second;
}

// Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
void MeshCache::Release(MeshData& m) {
  for (auto* v : {&m.positions, &m.normals}) std::vector<Vec3>().swap(*v);
  std::vector<Color>().swap(m.colors);
  std::vector<uint32_t>().swap(m.indices);
  std::vector<SurfaceTexture>().swap(m.textures);
}

// Until this runs, a dead mesh still holds its GPU buffers. erase returns the next entry, so the
// loop advances itself only when nothing was removed. Primitives are not swept.
void MeshCache::Sweep() {
  for (auto it = data_.begin(); it != data_.end();) {
    if (it->second.data.expired()) {
      Free(it->second.mesh);
      it = data_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sr
