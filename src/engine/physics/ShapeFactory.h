#pragma once
// Collision shapes from collider components, sized by the object's scale.
#include "engine/physics/PhysicsProxy.h"

namespace sr {

class Collider;

// Fills out.shape (and the mesh storage). convexMesh: a mesh collider becomes its convex hull.
// False when the collider has nothing to collide with (a mesh collider without triangles).
bool BuildShape(const Collider& c, bool convexMesh, ColliderProxy& out);

}  // namespace sr
