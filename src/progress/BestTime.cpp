#include "progress/BestTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ProgressStore.h"

namespace sr {

std::string BestTime::Text(float seconds) {
  // Truncated, not rounded: a shown best never reads faster than the run was.
  int tenths = static_cast<int>(std::floor(std::max(0.f, seconds) * 10 + 1e-3f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return buf;
}

std::string BestTime::Shown(const std::string& key) {
  return ProgressStore::HasFloat(key) ? "best " + Text(ProgressStore::GetFloat(key)) : "";
}

}  // namespace sr
