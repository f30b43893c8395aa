#include "progress/BestTime.h"

#include "platform/ProgressStore.h"
#include "shared/RaceNumbers.h"

namespace sr {

std::string BestTime::Text(float seconds) { return ClockText(seconds, true); }

std::string BestTime::Shown(const std::string& key) {
  return ProgressStore::HasFloat(key) ? "best " + Text(ProgressStore::GetFloat(key)) : "";
}

}  // namespace sr
