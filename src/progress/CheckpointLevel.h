#pragma once
// The level list's levels as its buttons hand them over: level l runs the checkpoint course of
// environment (l - 1) % 5 + 1, on that environment's clock for level l, paying by l.
#include <string>
#include <utility>
#include <vector>

namespace sr {

class CheckpointLevel {
 public:
  static constexpr int kCareerMode = 2;

  static int EnvironmentOf(int level);  // 1..5; 0 for a level below 1
  // The keys, in the order the level's button writes them, before its race scene loads.
  static std::vector<std::pair<std::string, int>> HandOver(int level);
};

}  // namespace sr
