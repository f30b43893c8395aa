#include "shared/RaceNumbers.h"

#include <cmath>
#include <limits>

namespace sr {

std::string WholeNumberText(float value) {
  // Clamp before converting: a runaway value must not overflow the integer conversion.
  const double limit = 2147483647.0;
  const double v = std::isfinite(value) ? std::fmax(-limit, std::fmin(limit, double(value))) : 0.0;
  return std::to_string(std::lround(v));
}

int SaturatingAdd(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

}  // namespace sr
