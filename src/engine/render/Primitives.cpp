/*
 * Generates the built-in shapes as indexed triangles with normals, and computes bounds and missing
 * normals for other meshes. BuildPrimitive picks a shape by name, and each shape function feeds a
 * Builder that appends to the output mesh. Vertices are shared where the surface is smooth and
 * repeated where normals must differ, as at box edges and cap rims. Tri settles the winding from
 * the normals, so a vertex's normal has to point outwards.
 */
#include "engine/render/Primitives.h"

#include <cmath>

namespace sr {
namespace {

constexpr float kPi = 3.14159265358979f;

// Holds a reference, so the mesh must outlive it. Vertex returns the new vertex's index, which Tri
// and Quad take; Tri reads positions and normals back, so vertices have to be added first.
struct Builder {
  MeshData& m;
  uint32_t Vertex(Vec3 p, Vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(Normalize(n));
    return static_cast<uint32_t>(m.positions.size() - 1);
  }
  // Orients each triangle by its vertex normals, so every builder below can list corners in
  // whatever order its loops produce and culling still keeps the outside.
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    Vec3 face = Cross(pb - pa, pc - pa);
    Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    // A face pointing against its summed normals has two corners swapped. A zero-area triangle
    // gives a dot product of 0 and is left as it is.
    if (Dot(face, n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // Split along a to c, so the corners must be listed around the edge, in either direction.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

void Box(Builder& b) {
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k)
    for (float sgn : {-1.f, 1.f}) {
      // The next two axes span the face. They are not mirrored for the negative side, which
      // reverses its corner order; Tri corrects that.
      Vec3 n = axes[k] * sgn, u = axes[(k + 1) % 3] * 0.5f, v = axes[(k + 2) % 3] * 0.5f;
      Vec3 c = n * 0.5f;
      // C++ doesn't fix the order in which these arguments are evaluated, so the index values may
      // vary, but each one still belongs to its own corner.
      b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n),
             b.Vertex(c - u + v, n));
    }
}

void Plane(Builder& b) {
  Vec3 n{0, 1, 0};
  b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n),
         b.Vertex({0.5f, 0, 0.5f}, n), b.Vertex({-0.5f, 0, 0.5f}, n));
}

Vec3 Ring(float angle, float radius, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// The cap has its own rim, since its normals point along y while those of the side point outwards.
void Cap(Builder& b, int segments, float y, float ny) {
  uint32_t c = b.Vertex({0, y, 0}, {0, ny, 0});
  uint32_t first = static_cast<uint32_t>(b.m.positions.size());
  for (int i = 0; i < segments; ++i) b.Vertex(Ring(2 * kPi * i / segments, 0.5f, y), {0, ny, 0});
  // The modulo joins the last rim vertex to the first.
  for (int i = 0; i < segments; ++i) b.Tri(c, first + i, first + (i + 1) % segments);
}

void Cylinder(Builder& b, int segments) {
  uint32_t first = static_cast<uint32_t>(b.m.positions.size());
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * i / segments;
    Vec3 n{std::cos(a), 0, std::sin(a)};
    b.Vertex(Ring(a, 0.5f, -0.5f), n);
    b.Vertex(Ring(a, 0.5f, 0.5f), n);
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t j = (i + 1) % segments;
    // Vertices come in pairs, bottom at even offsets and top at odd ones, so 2 * i is the bottom
    // of column i and 2 * i + 1 its top.
    b.Quad(first + 2 * i, first + 2 * j, first + 2 * j + 1, first + 2 * i + 1);
  }
  Cap(b, segments, 0.5f, 1);
  Cap(b, segments, -0.5f, -1);
}

void Cone(Builder& b, int segments) {
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments, am = (a0 + a1) * 0.5f;
    // Slope normal of a cone 1 high with radius 0.5.
    auto slope = [](float a) { return Vec3{std::cos(a), 0.5f, std::sin(a)}; };
    uint32_t p0 = b.Vertex(Ring(a0, 0.5f, -0.5f), slope(a0));
    uint32_t p1 = b.Vertex(Ring(a1, 0.5f, -0.5f), slope(a1));
    // Each segment gets its own tip vertex with the normal of its middle angle, as one shared tip
    // could not shade every side.
    uint32_t tip = b.Vertex({0, 0.5f, 0}, slope(am));
    b.Tri(p0, p1, tip);
  }
  Cap(b, segments, -0.5f, -1);
}

// A sphere of the given radius whose upper half is lifted by lift and lower half lowered, so
// the capsule is the same loop with a gap.
void RoundBody(Builder& b, int rings, int segments, float radius, float lift) {
  uint32_t first = static_cast<uint32_t>(b.m.positions.size());
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings;
    float y = std::cos(phi), s = std::sin(phi);
    // With 8 rings, rows 0 to 4 are lifted and 5 to 8 lowered. For the capsule the poles land at
    // 0.5 + 0.5 = 1 and -1.
    float dy = r <= rings / 2 ? lift : -lift;
    // Runs to segments inclusive, so the first column is repeated at the seam and the stride is
    // segments + 1. The sphere has 9 * 15 = 135 vertices.
    for (int k = 0; k <= segments; ++k) {
      float th = 2 * kPi * k / segments;
      Vec3 n{s * std::cos(th), y, s * std::sin(th)};
      b.Vertex({n.x * radius, n.y * radius + dy, n.z * radius}, n);
    }
  }
  uint32_t stride = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      uint32_t a = first + r * stride + k, c = a + stride;
      // All points of a pole row coincide, so a quad there would include a triangle without area;
      // the first and last rings use one triangle per segment.
      if (r == 0) b.Tri(a, c + 1, c);
      else if (r == rings - 1) b.Tri(a, a + 1, c);
      else b.Quad(a, a + 1, c + 1, c);
    }
}

}  // namespace

bool BuildPrimitive(std::string_view shape, MeshData& out) {
  // Cleared before the name is checked, so an unknown shape leaves an empty mesh and not the old
  // contents.
  out = MeshData{};
  Builder b{out};
  if (shape == "box" || shape == "cube") Box(b);
  else if (shape == "plane" || shape == "quad") Plane(b);
  // Low-poly on purpose: it is the game's look, and llvmpipe shades vertices on one thread.
  else if (shape == "cylinder") Cylinder(b, 16);
  else if (shape == "cone") Cone(b, 12);
  else if (shape == "sphere") RoundBody(b, 8, 14, 0.5f, 0);
  else if (shape == "capsule") RoundBody(b, 8, 14, 0.5f, 0.5f);  // 1 wide, 2 tall
  else return false;
  return true;
}

// Covers every position, whether or not an index uses it. An empty mesh gives a default Bounds.
Bounds ComputeBounds(const MeshData& mesh) {
  Bounds bb;
  if (mesh.positions.empty()) return bb;
  bb.min = bb.max = mesh.positions[0];
  for (const Vec3& p : mesh.positions) {
    bb.min = {std::fmin(bb.min.x, p.x), std::fmin(bb.min.y, p.y), std::fmin(bb.min.z, p.z)};
    bb.max = {std::fmax(bb.max.x, p.x), std::fmax(bb.max.y, p.y), std::fmax(bb.max.z, p.z)};
  }
  return bb;
}

void EnsureNormals(MeshData& mesh) {
  // Only the counts are compared. On a mismatch all normals are rebuilt, including any that were
  // supplied.
  if (mesh.normals.size() == mesh.positions.size()) return;
  mesh.normals.assign(mesh.positions.size(), Vec3{});
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // MeshCache calls this before it drops bad triangles, so indices out of range have to be
    // skipped here.
    if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
    Vec3 n = Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // The cross product is left unnormalised: its length is twice the area, so a triangle of area
    // 2 weighs four times one of 0.5 in the average.
    mesh.normals[a] += n;
    mesh.normals[b] += n;
    mesh.normals[c] += n;
  }
  for (Vec3& n : mesh.normals) {
    n = Normalize(n);
    // Vertices without a usable sum, such as those no triangle names, get an upward normal.
    if (Length(n) == 0) n = {0, 1, 0};
  }
}

}  // namespace sr
