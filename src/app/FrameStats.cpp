/*
 * Works out a run's summary from its recorded frame times, with zeros throughout when no frame was
 * added.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace sr {

double FrameStats::Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  // With 250 frames and p = 99, 247.5 rounds up to rank 248, which is index 247. The clamp keeps p
  // = 0 from giving rank 0.
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

FrameSummary FrameStats::Summary() const {
  FrameSummary s;
  if (ms_.empty()) return s;
  std::vector<double> sorted = ms_;
  std::sort(sorted.begin(), sorted.end());
  s.frames = count();
  for (double m : ms_) s.seconds += m / 1000.0;
  for (double m : ms_) s.over33 += m > 33.0;
  s.averageFps = s.seconds > 0 ? s.frames / s.seconds : 0;
  double p99 = Percentile(sorted, 99), p999 = Percentile(sorted, 99.9);
  s.low1 = p99 > 0 ? 1000.0 / p99 : 0;
  s.low01 = p999 > 0 ? 1000.0 / p999 : 0;
  s.medianMs = Percentile(sorted, 50);
  s.worstMs = sorted.back();
  return s;
}

}  // namespace sr
