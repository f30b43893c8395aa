#include "progress/BestTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sr {

std::string BestTime::Text(float seconds) {
  // Truncated, not rounded: a shown best never reads faster than the run was.
  int tenths = static_cast<int>(std::floor(std::max(0.f, seconds) * 10 + 1e-3f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return buf;
}

}  // namespace sr
