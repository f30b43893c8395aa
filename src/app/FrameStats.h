#pragma once
// Frame times of a run and the figures a benchmark quotes from them: the average frame rate and
// the 1 % and 0.1 % lows, 1000 divided by the 99th and 99.9th percentile frame time in ms.
#include <vector>

namespace sr {

struct FrameSummary {
  int frames = 0;
  double seconds = 0;
  double averageFps = 0;
  double low1 = 0, low01 = 0;  // fps
  double medianMs = 0, worstMs = 0;
  int over33 = 0;  // frames longer than 33 ms
};

class FrameStats {
 public:
  void Add(double ms) { ms_.push_back(ms); }
  int count() const { return static_cast<int>(ms_.size()); }
  double first() const { return ms_.empty() ? 0 : ms_.front(); }
  FrameSummary Summary() const;
  // The nearest-rank percentile: the smallest time that p % of the frames do not exceed.
  static double Percentile(const std::vector<double>& sortedMs, double p);

 private:
  std::vector<double> ms_;
};

}  // namespace sr
