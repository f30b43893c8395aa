#include "platform/Random.h"

#include <spawn.h>
#include <sys/wait.h>

#include <random>
#include <thread>
#include <string_view>

#include "platform/Log.h"

extern char** environ;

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

bool OpenUrl(const char* url) {
  std::string_view u = url ? url : "";
  if (!(u.starts_with("https://") || u.starts_with("http://"))) {
    Log::Write("refused to open a link that is not http or https");
    return false;
  }
  // Straight to the opener, no shell: the address can never become a command.
  char prog[] = "xdg-open";
  std::string arg(u);
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
    Log::Write("no browser opener found");
    return false;
  }
  // The opener returns once the browser has the address; reap it without holding the frame.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace sr
