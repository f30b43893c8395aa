/*
 * Turns a collider component into the Bullet shape stored in its proxy. Boxes, spheres and
 * capsules fold the object's scale into their dimensions; meshes scale every vertex and become
 * either a convex hull or one or more triangle shapes. Triangle shapes point into vertex and index
 * arrays held by the same proxy, so those arrays must stay put and outlive the shapes.
 */
#include "engine/physics/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/physics/BulletMath.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace sr {

namespace {

// Lower limit for box half extents and radii, so a collider of zero size still has some thickness.
constexpr float kMinExtent = 0.005f;

// Mirroring scales are negative, which would turn sizes negative; primitives are symmetric, so the
// sign can be dropped.
Vec3 AbsScale(const Collider& c) {
  Vec3 s = c.object().transform().lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float Axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

std::unique_ptr<btCollisionShape> BoxShape(const BoxCollider& c) {
  Vec3 half = Scale(c.size, AbsScale(c)) * 0.5f;
  half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet's margin lives inside the box; thin plates need a thinner one.
  float smallest = std::min({half.x, half.y, half.z});
  // A plate with half thickness 0.01 gets margin 0.005, while a box with smallest half extent 0.5
  // keeps 0.04.
  box->setMargin(std::min(0.04f, smallest * 0.5f));
  return box;
}

std::unique_ptr<btCollisionShape> SphereShape(const SphereCollider& c) {
  Vec3 s = AbsScale(c);
  // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3) becomes
  // 1.5.
  return std::make_unique<btSphereShape>(std::max(kMinExtent, c.radius * std::max({s.x, s.y, s.z})));
}

std::unique_ptr<btCollisionShape> CapsuleShape(const CapsuleCollider& c) {
  Vec3 s = AbsScale(c);
  int axis = std::clamp(c.direction, 0, 2);
  float across = std::max(Axis(s, (axis + 1) % 3), Axis(s, (axis + 2) % 3));
  float r = std::max(kMinExtent, c.radius * across);
  // Bullet's capsule height leaves out the round caps: height 2 with radius 0.5 gives a cylinder
  // of 1. A height below the diameter clamps to 0, which leaves a sphere.
  float cylinder = std::max(0.f, c.height * Axis(s, axis) - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

const MeshData* MeshOf(const MeshCollider& c) {
  // The collider's own mesh takes precedence over the one the object renders.
  if (c.mesh) return c.mesh.get();
  if (auto* r = c.object().GetComponent<MeshRenderer>()) return r->mesh.get();
  return nullptr;
}

bool MeshShape(const MeshCollider& c, bool convex, bool inPieces, ColliderProxy& out) {
  const MeshData* m = MeshOf(c);
  if (!m || m->positions.size() < 3) {
    Log::Write("MeshCollider on " + c.object().path() + " has no mesh");
    return false;
  }
  // The sign is kept here, unlike for primitives, so a mirrored object gets mirrored vertices.
  Vec3 s = c.object().transform().lossyScale();
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once after the last point.
    for (Vec3 p : m->positions) hull->addPoint(ToBt(Scale(p, s)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    out.shape = std::move(hull);
    return true;
  }
  out.meshVertices.reserve(m->positions.size() * 3);
  for (Vec3 p : m->positions) {
    Vec3 q = Scale(p, s);
    out.meshVertices.insert(out.meshVertices.end(), {q.x, q.y, q.z});
  }
  // Without indices, each three vertices in a row form a triangle and leftovers are ignored: 8
  // vertices give 2 triangles.
  if (m->indices.empty()) {
    for (size_t i = 0; i + 2 < m->positions.size(); i += 3)
      out.meshIndices.insert(out.meshIndices.end(), {int(i), int(i + 1), int(i + 2)});
  } else {
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3)
      out.meshIndices.insert(out.meshIndices.end(),
                             {int(m->indices[i]), int(m->indices[i + 1]), int(m->indices[i + 2])});
  }
  const int triangles = static_cast<int>(out.meshIndices.size() / 3);
  if (triangles == 0) return false;
  // Split, 10000 triangles become pieces of 4096, 4096 and 1808; the first goes to out.shape, the
  // others to out.pieces. Unsplit, the loop runs once.
  const int run = inPieces ? kMeshPieceTriangles : triangles;
  // Every piece indexes into the one shared vertex array, so neighbours meet on the very same
  // vertices and a seam is an edge like any other.
  for (int first = 0; first < triangles; first += run) {
    // Only pointers are stored here, so both vectors must be completely filled before this loop
    // and not resized afterwards.
    auto array = std::make_unique<btTriangleIndexVertexArray>(
        std::min(run, triangles - first), out.meshIndices.data() + 3 * first, 3 * sizeof(int),
        static_cast<int>(m->positions.size()), out.meshVertices.data(), 3 * sizeof(float));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    if (first == 0) {
      out.shape = std::move(shape);
      out.mesh = std::move(array);
    } else {
      out.pieces.push_back({std::move(array), std::move(shape), nullptr});
    }
  }
  return true;
}

}  // namespace

bool BuildShape(const Collider& c, bool convexMesh, bool inPieces, ColliderProxy& out) {
  switch (c.shape()) {
    case Collider::Shape::Box: out.shape = BoxShape(static_cast<const BoxCollider&>(c)); return true;
    case Collider::Shape::Sphere: out.shape = SphereShape(static_cast<const SphereCollider&>(c)); return true;
    case Collider::Shape::Capsule: out.shape = CapsuleShape(static_cast<const CapsuleCollider&>(c)); return true;
    case Collider::Shape::Mesh: {
      auto& mc = static_cast<const MeshCollider&>(c);
      // Either the caller or the collider can ask for a hull, and a hull is never split.
      return MeshShape(mc, convexMesh || mc.convex, inPieces, out);
    }
  }
  return false;
}

}  // namespace sr
