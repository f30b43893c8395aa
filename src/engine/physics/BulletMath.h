/*
 * Copies components one for one in both directions, with no change of axes, units or quaternion
 * order (x, y, z, w); Scale multiplies two vectors component by component.
 */
#pragma once
// Conversions between our value types and Bullet's.
#include <LinearMath/btTransform.h>

#include "platform/Math.h"

namespace sr {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace sr
