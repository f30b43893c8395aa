#include "progress/BestTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ProgressStore.h"

namespace sr {

std::string BestTime::Text(float seconds) {
  // Truncated, as a stopwatch reads; the nudge keeps a time held as 63.6 from printing as 63.5.
  int tenths = static_cast<int>(std::floor(std::max(0.f, seconds) * 10 + 1e-3f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return buf;
}

std::string BestTime::Shown(const std::string& key) {
  return ProgressStore::HasFloat(key) ? "best " + Text(ProgressStore::GetFloat(key)) : "";
}

}  // namespace sr
