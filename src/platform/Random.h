#pragma once
#include <cstdint>

namespace sr {

// Uniform random numbers from one seeded generator (--seed N), so runs can be repeated.
class Random {
 public:
  static int Range(int minInclusive, int maxInclusive);  // both ends included
  static float Value();                                  // [0, 1)
  static float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  static void Seed(uint64_t seed);
};

}  // namespace sr
