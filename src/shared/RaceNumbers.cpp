#include "shared/RaceNumbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace sr {

std::string WholeNumberText(float value) {
  // Clamp before converting: a runaway value must not overflow the integer conversion.
  const double limit = 2147483647.0;
  const double v = std::isfinite(value) ? std::fmax(-limit, std::fmin(limit, double(value))) : 0.0;
  return std::to_string(std::lround(v));
}

std::string ClockText(float seconds, bool tenths) {
  // Whole tenths, clamped like WholeNumberText; the nudge keeps 63.6 held as a float from
  // reading as 63.5.
  const double s = std::isfinite(seconds) ? std::fmin(2147483647.0 / 10, std::fmax(0.0, double(seconds))) : 0.0;
  const long long t = static_cast<long long>(std::floor(s * 10 + 1e-3));
  const long long whole = t / 10;
  char buf[48];
  if (tenths) std::snprintf(buf, sizeof buf, "%lld:%02lld.%lld", whole / 60, whole % 60, t % 10);
  else std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
  return buf;
}

std::string CountdownText(float secondsLeft) {
  const float s = std::isfinite(secondsLeft) ? std::fmax(0.f, secondsLeft) : 0.f;
  return ClockText(std::ceil(s - 1e-4f));
}

int SaturatingAdd(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

}  // namespace sr
