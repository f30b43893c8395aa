#pragma once
// Bronze, silver or gold for a won race, by its time against two thresholds the scene data
// carries (calibrated from the player model: silver is within its reach, gold asks for better).
// Each chapter stage, checkpoint level and circuit keeps its best medal in a key of its own,
// which only ever goes up.
#include <string>

#include "platform/Math.h"

namespace sr {

enum class Medal { None = 0, Bronze, Silver, Gold };

class Medals {
 public:
  // "Medal Stage 7", "Medal Course 3 Level 6", "Medal Circuit 2"
  static std::string StageKey(int stage) { return "Medal Stage " + std::to_string(stage); }
  static std::string CourseLevelKey(int environment, int level) {
    return "Medal Course " + std::to_string(environment) + " Level " + std::to_string(level);
  }
  static std::string CircuitKey(int circuit) { return "Medal Circuit " + std::to_string(circuit); }

  // A win in `seconds`: gold at or under goldTime, silver at or under silverTime, else bronze.
  // A threshold of 0 or less is unset and awards nothing above bronze.
  static Medal ForWin(float seconds, float silverTime, float goldTime);

  static Medal Stored(const std::string& key);
  // Keeps medal under key when it beats what is there; returns the medal kept.
  static Medal Award(const std::string& key, Medal medal);

  static const char* Name(Medal m);  // "GOLD", "SILVER", "BRONZE", ""
  static Color Colour(Medal m);
};

}  // namespace sr
