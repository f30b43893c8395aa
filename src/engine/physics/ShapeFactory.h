#pragma once
// Collision shapes from collider components, sized by the object's scale.
#include "engine/physics/PhysicsProxy.h"

namespace sr {

class Collider;

// Triangles in one piece of a static mesh. The meshes we build are written along their length
// (roads, ground rows), so a run of them is a compact stretch: a few hundred metres of road.
constexpr int kMeshPieceTriangles = 4096;

// Fills out.shape (and the mesh storage). convexMesh: a mesh collider becomes its convex hull.
// inPieces: a concave mesh larger than a piece is split (out.pieces), for static scenery only.
// False when the collider has nothing to collide with (a mesh collider without triangles).
bool BuildShape(const Collider& c, bool convexMesh, bool inPieces, ColliderProxy& out);

}  // namespace sr
