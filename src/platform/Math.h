/*
 * Does vector, colour and quaternion arithmetic on small values passed by copy. Angles become unit
 * quaternions, products of these chain rotations, and a Quat times a Vec3 turns the vector.
 * Rotating, inverting and Slerp rely on unit length without checking it. Axes are x right, y up, z
 * forward; Cross(Up, Forward) gives Right, an order LookRotation depends on.
 */
#pragma once
// Small value types shared by the game and the engine. Rotations are quaternions; Euler angles
// in degrees are only for authoring (scene files, inspector-style code).
#include <cmath>

namespace sr {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  friend bool operator==(Vec3, Vec3) = default;
  static Vec3 Up() { return {0, 1, 0}; }
  static Vec3 Forward() { return {0, 0, 1}; }
  static Vec3 Right() { return {1, 0, 0}; }
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
inline Vec3 Normalize(Vec3 a) {
  float l = Length(a);
  // Too short a vector gives zero instead of a division by almost nothing; LookRotation uses this
  // to detect parallel inputs.
  return l > 1e-9f ? a / l : Vec3{};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat Identity() { return {}; }
  static Quat AxisAngle(Vec3 axis, float radians) {
    axis = Normalize(axis);
    float s = std::sin(radians * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
  }
  // Yaw about Y, then pitch about X, then roll about Z (degrees), applied Z, X, Y as authoring
  // tools do, so a scene file's [pitch, yaw, roll] reads the way level designers expect.
  static Quat Euler(Vec3 deg) {
    constexpr float k = 3.14159265358979f / 180.f;
    return AxisAngle({0, 1, 0}, deg.y * k) * AxisAngle({1, 0, 0}, deg.x * k) *
           AxisAngle({0, 0, 1}, deg.z * k);
  }
  // Rotation that looks along forward with the given up.
  static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

  // a * b turns by b first, then by a, so Euler's Y * X * Z product rolls before it pitches.
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Needs a unit q. For a yaw of 90 degrees and v = (0, 0, 1), t is (1.4142, 0, 0) and the result
  // is (1, 0, 1) + (0, 0, -1) = (1, 0, 0): forward becomes right.
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.f;
    return v + t * q.w + Cross(u, t);
  }
  // This is the conjugate, which undoes the rotation only at unit length.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 EulerDegrees() const;
  friend bool operator==(Quat, Quat) = default;
};

inline Quat Slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b takes the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Nearly equal rotations would divide by a sine close to zero below; blend them linearly and
  // restore unit length instead.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    float l = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / l, r.y / l, r.z / l, r.w / l};
  }
  float th = std::acos(d), s = std::sin(th);
  // Halfway from no turn to a 90 degree yaw, d is 0.7071 and both weights are 0.5412, giving y =
  // 0.3827: a 45 degree yaw.
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

inline Quat Quat::LookRotation(Vec3 f, Vec3 up) {
  f = Normalize(f);
  Vec3 r = Normalize(Cross(up, f));
  // Looking straight along up leaves no sideways direction, so world x stands in for it.
  if (Length(r) < 1e-6f) r = {1, 0, 0};
  Vec3 u = Cross(f, r);
  // Matrix columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z,
        m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is large enough for its case. Looking along
  // (0, 0, -1), the trace is -1 and w is 0, so the m11 branch runs: s = 4 and y = 1, a half turn.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

inline Vec3 Quat::EulerDegrees() const {
  constexpr float k = 180.f / 3.14159265358979f;
  // Inverse of Euler(): Y * X * Z order.
  float sinx = 2.f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinx = Clamp(sinx, -1.f, 1.f);
  float ex = std::asin(sinx);
  float ey = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
  float ez = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
  return {ex * k, ey * k, ez * k};
}

}  // namespace sr
