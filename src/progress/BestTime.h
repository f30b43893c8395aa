#pragma once
// A chapter stage's best time as the store keeps it ("BestStage<n>", float seconds) and as the
// map and the result panel both print it, so the two never disagree.
#include <string>

namespace sr {

class BestTime {
 public:
  static std::string Key(int stage) { return "BestStage" + std::to_string(stage); }
  // "0:41.3": minutes, seconds and tenths.
  static std::string Text(float seconds);
};

}  // namespace sr
