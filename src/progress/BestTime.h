#pragma once
// A race's best time as the store keeps it (float seconds) and as the buttons and the result
// panels print it, so they never disagree. Chapter stages keep "BestStage<n>"; checkpoint
// levels and free-ride layouts keep theirs per environment; circuits by number.
#include <string>

namespace sr {

class BestTime {
 public:
  static std::string Key(int stage) { return "BestStage" + std::to_string(stage); }
  // "BestCourse3Level6": level 6 of the level list, on environment 3's checkpoint course.
  static std::string CourseLevelKey(int environment, int level) {
    return "BestCourse" + std::to_string(environment) + "Level" + std::to_string(level);
  }
  // "BestCourse3Layout2": the second free-ride layout of environment 3.
  static std::string CourseLayoutKey(int environment, int layout) {
    return "BestCourse" + std::to_string(environment) + "Layout" + std::to_string(layout);
  }
  static std::string CircuitKey(int circuit) { return "BestCircuit" + std::to_string(circuit); }

  // "0:41.3": minutes, seconds and tenths.
  static std::string Text(float seconds);
  // "best 0:41.3" when key holds a time, "" before the first win.
  static std::string Shown(const std::string& key);
};

}  // namespace sr
