/*
 * Fits a smooth curve through control points and turns it into evenly spaced samples that can be
 * looked up by distance. Build calls Densify for a fine polyline, resamples it at equal steps and
 * lets ComputeFrames add axes, curvature and crest. The lookups rest on those equal steps: At
 * finds a sample by dividing by spacing_, and Project turns a place on a segment into a distance
 * the same way. Without samples, At returns a default sample and Project returns 0.
 */
#include "platform/RoadPath.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;

struct DensePoint {
  Vec3 p;
  float width = 0, bank = 0, s = 0;
};

// Centripetal Catmull-Rom (Barry-Goldman): no cusps or loops when control points bunch up.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  // The floor keeps the knots apart, so control points that coincide do not divide by zero.
  auto knot = [](Vec3 a, Vec3 b) { return std::max(1e-4f, std::sqrt(Distance(a, b))); };
  float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  float t = t1 + (t2 - t1) * u;
  Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

// Flat at both ends, so width and banking change without a kink at the control points.
float Smooth(float u) { return u * u * (3 - 2 * u); }

float WrapAngle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

float LerpF(float a, float b, float t) { return a + (b - a) * t; }

std::vector<DensePoint> Densify(const std::vector<Vec3>& pts, const std::vector<float>& widths,
                                const std::vector<float>& banking, float defaultWidth, bool closed,
                                float spacing) {
  const int n = static_cast<int>(pts.size());
  auto idx = [&](int i) { return closed ? ((i % n) + n) % n : std::clamp(i, 0, n - 1); };
  auto point = [&](int i) {
    if (closed || (i >= 0 && i < n)) return pts[idx(i)];
    // Open ends: mirror the neighbour so the curve leaves the end point straight.
    return i < 0 ? pts[0] * 2.f - pts[1] : pts[n - 1] * 2.f - pts[n - 2];
  };
  // Lists shorter than points are allowed: missing widths take defaultWidth, missing banking is 0.
  auto width = [&](int i) { int k = idx(i); return k < int(widths.size()) ? widths[k] : defaultWidth; };
  auto bank = [&](int i) { int k = idx(i); return k < int(banking.size()) ? banking[k] : 0.f; };

  std::vector<DensePoint> dense;
  int segments = closed ? n : n - 1;
  for (int seg = 0; seg < segments; ++seg) {
    Vec3 p0 = point(seg - 1), p1 = point(seg), p2 = point(seg + 1), p3 = point(seg + 2);
    // Steps of about half the spacing, and at least 8, so short bends stay round.
    int sub = std::max(8, static_cast<int>(std::ceil(Distance(p1, p2) / (spacing * 0.5f))));
    // u never reaches 1 here: the next segment, or the point added after the loop, supplies the
    // end.
    for (int k = 0; k < sub; ++k) {
      float u = static_cast<float>(k) / sub;
      dense.push_back({CatmullRom(p0, p1, p2, p3, u), LerpF(width(seg), width(seg + 1), Smooth(u)),
                       LerpF(bank(seg), bank(seg + 1), Smooth(u)), 0});
    }
  }
  // Close the polyline on itself, or end on the last control point.
  dense.push_back(closed ? dense.front() : DensePoint{pts[n - 1], width(n - 1), bank(n - 1), 0});
  for (size_t i = 1; i < dense.size(); ++i) dense[i].s = dense[i - 1].s + Distance(dense[i - 1].p, dense[i].p);
  return dense;
}

}  // namespace

void RoadPath::Build(const std::vector<Vec3>& points, const std::vector<float>& widths,
                     const std::vector<float>& banking, float defaultWidth, bool closed,
                     float spacing) {
  samples_.clear();
  length_ = 0;
  closed_ = closed && points.size() >= 3;
  if (points.size() < 2) return;
  std::vector<DensePoint> dense =
      Densify(points, widths, banking, defaultWidth, closed_, std::max(0.25f, spacing));
  float total = dense.back().s;
  if (total < 1e-3f) return;
  // Rounded to whole intervals, then the spacing is adjusted to fit: 100.7 m at 2 gives 50
  // intervals of 2.014 m.
  int intervals = std::max(2, static_cast<int>(std::lround(total / std::max(0.25f, spacing))));
  length_ = total;
  spacing_ = total / intervals;
  // A closed road leaves out the last point, which would repeat the first.
  int count = closed_ ? intervals : intervals + 1;
  samples_.resize(count);
  size_t j = 0;
  for (int i = 0; i < count; ++i) {
    float s = std::min(total, i * spacing_);
    while (j + 2 < dense.size() && dense[j + 1].s < s) ++j;
    const DensePoint& a = dense[j];
    const DensePoint& b = dense[j + 1];
    float t = b.s > a.s ? Clamp01((s - a.s) / (b.s - a.s)) : 0.f;
    RoadSample& r = samples_[i];
    r.position = Lerp(a.p, b.p, t);
    r.width = LerpF(a.width, b.width, t);
    r.bank = LerpF(a.bank, b.bank, t);
    r.distance = s;
  }
  ComputeFrames();
}

void RoadPath::ComputeFrames() {
  const int count = static_cast<int>(samples_.size());
  auto at = [&](int i) -> const RoadSample& {
    return samples_[closed_ ? ((i % count) + count) % count : std::clamp(i, 0, count - 1)];
  };
  for (int i = 0; i < count; ++i) {
    RoadSample& r = samples_[i];
    Vec3 f = Normalize(at(i + 1).position - at(i - 1).position);
    if (Length(f) == 0) f = {0, 0, 1};
    Vec3 right = Normalize(Cross(Vec3::Up(), f));
    if (Length(right) == 0) right = {1, 0, 0};
    Vec3 up = Cross(f, right);
    Quat bank = Quat::AxisAngle(f, -r.bank * kDegToRad);
    r.forward = f;
    r.right = bank * right;
    r.up = bank * up;
  }
  // A second pass, because curvature and crest need the finished forward axes of both neighbours.
  for (int i = 0; i < count; ++i) {
    const RoadSample& prev = at(i - 1);
    const RoadSample& next = at(i + 1);
    float ds = (next.distance - prev.distance);
    // Across the seam the distances jump back: with length 100 and spacing 2, sample 0 has 2 - 98
    // + 100 = 4.
    if (closed_ && ds <= 0) ds += length_;
    if (ds <= 1e-4f) ds = 2 * spacing_;
    // From 175 to -175 degrees is a turn of 10, not -350.
    float heading = WrapAngle(std::atan2(next.forward.x, next.forward.z) -
                              std::atan2(prev.forward.x, prev.forward.z));
    float pitch = std::asin(Clamp(next.forward.y, -1, 1)) - std::asin(Clamp(prev.forward.y, -1, 1));
    // Radians per metre: positive curvature turns right, positive crest tips the road downwards.
    samples_[i].curvature = heading / ds;
    samples_[i].crest = -pitch / ds;
  }
}

// With length 100, -5 gives 95 on a closed road and 0 on an open one.
float RoadPath::Wrap(float d) const {
  if (length_ <= 0) return 0;
  if (!closed_) return Clamp(d, 0, length_);
  d = std::fmod(d, length_);
  return d < 0 ? d + length_ : d;
}

RoadSample RoadPath::At(float distance) const {
  if (samples_.empty()) return {};
  float d = Wrap(distance);
  const int count = static_cast<int>(samples_.size());
  // Rounding can push the quotient up to count, hence the limit. At the end of an open road next
  // equals i and t is 0.
  int i = std::min(static_cast<int>(d / spacing_), count - 1);
  int next = closed_ ? (i + 1) % count : std::min(i + 1, count - 1);
  float t = next == i ? 0.f : Clamp01((d - i * spacing_) / spacing_);
  const RoadSample& a = samples_[i];
  const RoadSample& b = samples_[next];
  RoadSample r;
  r.position = Lerp(a.position, b.position, t);
  r.forward = Normalize(Lerp(a.forward, b.forward, t));
  r.right = Normalize(Lerp(a.right, b.right, t));
  r.up = Normalize(Lerp(a.up, b.up, t));
  r.width = LerpF(a.width, b.width, t);
  r.bank = LerpF(a.bank, b.bank, t);
  r.curvature = LerpF(a.curvature, b.curvature, t);
  r.crest = LerpF(a.crest, b.crest, t);
  r.distance = d;
  return r;
}

float RoadPath::ProjectRange(Vec3 p, int first, int count) const {
  const int n = static_cast<int>(samples_.size());
  const int segments = closed_ ? n : n - 1;
  float best = 1e30f, bestD = 0;
  for (int k = first; k < first + count; ++k) {
    int i = closed_ ? ((k % n) + n) % n : k;
    if (i < 0 || i >= segments) continue;
    const RoadSample& a = samples_[i];
    const RoadSample& b = samples_[(i + 1) % n];
    Vec3 ab = b.position - a.position;
    float len2 = Dot(ab, ab);
    float t = len2 > 0 ? Clamp01(Dot(p - a.position, ab) / len2) : 0.f;
    Vec3 q = a.position + ab * t;
    float d2 = Dot(p - q, p - q);
    if (d2 < best) {
      best = d2;
      bestD = a.distance + t * spacing_;
    }
  }
  // On a closed road the last segment can end at exactly length_, which wraps to 0.
  return Wrap(bestD);
}

float RoadPath::Project(Vec3 p, float hint, float window) const {
  if (samples_.size() < 2) return 0;
  const int n = static_cast<int>(samples_.size());
  // A window that covers the road would visit segments twice, so it also takes the full search.
  // Otherwise only the stretch around hint counts, which keeps the result from jumping to another
  // part of the road that passes close by.
  if (hint < 0 || window * 2 >= length_) return ProjectRange(p, 0, n);
  int first = static_cast<int>(std::floor((Wrap(hint) - window) / spacing_));
  // A hint of 100, window 60 and spacing 2 check segments 20 to 80.
  int count = static_cast<int>(std::ceil(2 * window / spacing_)) + 1;
  return ProjectRange(p, first, count);
}

// x is metres to the right and y metres along the banked up axis, so y is not plain height where
// the road is banked.
Vec2 RoadPath::Offset(Vec3 p, float distance) const {
  RoadSample s = At(distance);
  Vec3 v = p - s.position;
  return {Dot(v, s.right), Dot(v, s.up)};
}

}  // namespace sr
