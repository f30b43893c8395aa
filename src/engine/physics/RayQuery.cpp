/*
 * Finds the closest hit along a segment by running two methods inside one Bullet ray test. As
 * Bullet offers each object to the callback, objects that are themselves a box are intersected
 * here and kept back from Bullet, while the rest go on to its own shape tests. CastRay then
 * compares the best box with Bullet's best hit and fills the result from the nearer one.
 */
#include "engine/physics/RayQuery.h"

#include <cmath>

namespace sr {

namespace {

// Slab test in the box's own frame; a segment starting inside does not hit, as with Bullet's.
bool SegmentBox(const btCollisionObject& obj, const btBoxShape& box, const btVector3& from,
                const btVector3& to, btScalar& fraction, btVector3& normal) {
  // Example: half extent 1, a.x = -3 and d.x = 4 give t1 = 0.5 and t2 = 1, so the segment enters
  // halfway along, through the face whose normal is -x.
  btTransform inv = obj.getWorldTransform().inverse();
  btVector3 a = inv * from, d = inv * to - a;
  btVector3 h = box.getHalfExtentsWithMargin();
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: the segment either misses outright or the axis sets no
    // limit, and dividing by d[i] is avoided.
    if (std::fabs(d[i]) < 1e-9f) {
      if (std::fabs(a[i]) > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
    btScalar s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  // No axis raised enter above 0, so the segment did not come in through a face.
  if (axis < 0) return false;
  btVector3 n(0, 0, 0);
  n[axis] = side;
  fraction = enter;
  normal = obj.getWorldTransform().getBasis() * n;
  return true;
}

struct Callback : btCollisionWorld::ClosestRayResultCallback {
  Callback(const btVector3& from, const btVector3& to, const RayFilter& f)
      : ClosestRayResultCallback(from, to), accept(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!accept(*obj)) return false;
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    btScalar f;
    btVector3 n;
    if (SegmentBox(*obj, *static_cast<const btBoxShape*>(shape), m_rayFromWorld, m_rayToWorld, f, n) &&
        f < box.fraction) {
      box.object = obj;
      box.fraction = f;
      box.normal = n;
    }
    // Returning false keeps Bullet from casting against the box as well; box is mutable because
    // this override is const.
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound, Bullet puts the child's index in m_triangleIndex; for a mesh it is a
    // triangle, so it is dropped.
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    childIndex = r.m_collisionObject->getCollisionShape()->isCompound() ? part : -1;
    return f;
  }

  const RayFilter& accept;
  mutable RayHitInfo box;
  int childIndex = -1;
};

}  // namespace

bool CastRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             const RayFilter& accept, RayHitInfo& out) {
  Callback cb(from, to, accept);
  world.rayTest(from, to, cb);
  if (cb.box.object && (!cb.hasHit() || cb.box.fraction <= cb.m_closestHitFraction)) {
    out = cb.box;
    out.point = from.lerp(to, out.fraction);
    return true;
  }
  if (!cb.hasHit()) return false;
  out.object = cb.m_collisionObject;
  out.childIndex = cb.childIndex;
  out.point = cb.m_hitPointWorld;
  out.normal = cb.m_hitNormalWorld.normalized();
  out.fraction = cb.m_closestHitFraction;
  return true;
}

}  // namespace sr
