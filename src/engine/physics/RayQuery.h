#pragma once
// The closest hit of a segment among the objects a filter accepts. Boxes that own their
// collision object (scenery, ground slabs kilometres long) are intersected exactly: Bullet's
// convex ray casts lose such boxes to rounding.
#include <functional>

#include <btBulletDynamicsCommon.h>

namespace sr {

struct RayHitInfo {
  const btCollisionObject* object = nullptr;
  int childIndex = -1;  // compound child hit, -1 otherwise
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  btScalar fraction = 1;
};

using RayFilter = std::function<bool(const btCollisionObject&)>;

bool CastRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             const RayFilter& accept, RayHitInfo& out);

}  // namespace sr
