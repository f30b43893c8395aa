#include "progress/Medal.h"

#include "platform/ProgressStore.h"

namespace sr {

Medal Medals::ForWin(float seconds, float silverTime, float goldTime) {
  if (goldTime > 0 && seconds <= goldTime) return Medal::Gold;
  if (silverTime > 0 && seconds <= silverTime) return Medal::Silver;
  return Medal::Bronze;
}

// A value outside the medals (a hand-edited store) reads as the nearest one.
Medal Medals::Stored(const std::string& key) {
  const int v = ProgressStore::GetInt(key);
  return static_cast<Medal>(v < 0 ? 0 : v > 3 ? 3 : v);
}

Medal Medals::Award(const std::string& key, Medal medal) {
  const Medal kept = Stored(key);
  if (medal <= kept) return kept;
  ProgressStore::SetInt(key, static_cast<int>(medal));
  return medal;
}

const char* Medals::Name(Medal m) {
  switch (m) {
    case Medal::Gold: return "GOLD";
    case Medal::Silver: return "SILVER";
    case Medal::Bronze: return "BRONZE";
    case Medal::None: break;
  }
  return "";
}

Color Medals::Colour(Medal m) {
  switch (m) {
    case Medal::Gold: return {1.f, 0.8f, 0.15f, 1};
    case Medal::Silver: return {0.9f, 0.93f, 0.98f, 1};
    case Medal::Bronze: return {0.52f, 0.29f, 0.12f, 1};
    case Medal::None: break;
  }
  return {0.3f, 0.32f, 0.38f, 1};
}

}  // namespace sr
