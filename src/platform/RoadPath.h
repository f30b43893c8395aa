#pragma once
// A road's centre line: a smooth curve through control points, resampled at even spacing, with
// a frame, width, banking and curvature at every sample. Plain data, usable without a scene.
#include <vector>

#include "platform/Math.h"

namespace sr {

struct RoadSample {
  Vec3 position;
  Vec3 forward, right, up;  // up and right include the banking
  float width = 0;
  float bank = 0;           // degrees; positive lowers the right edge
  float distance = 0;       // from the first control point
  float curvature = 0;      // 1/m in the ground plane, positive bending right
  float crest = 0;          // 1/m in the vertical, positive over a crest
};

class RoadPath {
 public:
  // widths and banking are per control point; missing entries take defaultWidth and 0.
  void Build(const std::vector<Vec3>& points, const std::vector<float>& widths,
             const std::vector<float>& banking, float defaultWidth, bool closed, float spacing);

  bool empty() const { return samples_.size() < 2; }
  bool closed() const { return closed_; }
  float length() const { return length_; }
  float spacing() const { return spacing_; }
  const std::vector<RoadSample>& samples() const { return samples_; }

  // Wraps around a closed road, clamps to the ends of an open one.
  float Wrap(float distance) const;
  RoadSample At(float distance) const;
  // Distance along the road of the centre-line point nearest to p. With hint >= 0 only the
  // stretch within window metres of the hint is searched (cheap per-step tracking).
  float Project(Vec3 p, float hint = -1, float window = 60) const;
  // p relative to the centre line at distance: x to the right, y up.
  Vec2 Offset(Vec3 p, float distance) const;

 private:
  void ComputeFrames();
  float ProjectRange(Vec3 p, int first, int count) const;
  std::vector<RoadSample> samples_;  // a closed road does not repeat the first sample
  float length_ = 0;
  float spacing_ = 1;
  bool closed_ = false;
};

}  // namespace sr
