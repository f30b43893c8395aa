#include "platform/Random.h"

#include <random>

namespace sr {

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(std::random_device{}());
  return engine;
}
}  // namespace

int Random::Range(int lo, int hi) {
  if (hi < lo) return lo;
  // Not std::uniform_int_distribution: its output differs between standard libraries, and a
  // seeded run must repeat everywhere.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x;
  do x = Engine()(); while (x >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(x % span));
}

float Random::Value() { return static_cast<float>((Engine()() >> 40) * (1.0 / (1ull << 24))); }

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

}  // namespace sr
