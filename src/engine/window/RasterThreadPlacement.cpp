#include "engine/window/RasterThreadPlacement.h"

#include <sched.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace sr {

namespace {
std::vector<int> AllowedCores() {
#if !defined(__linux__)
  return {};  // the browser places its own threads
#else
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cores.push_back(c);
  return cores;
#endif
}
}  // namespace

int RasterThreadPlacement::Spread(const std::string& renderer) {
  if (renderer.find("llvmpipe") == std::string::npos) return 0;
  std::vector<int> cores = AllowedCores();
  // The list is empty when the affinity mask could not be read.
  if (cores.empty() || cores.size() > static_cast<size_t>(kMostCores)) return 0;
  return SpreadOver(renderer, cores);
}

bool RasterThreadPlacement::EarlyFlushPays(const std::string& renderer) {
  return renderer.find("llvmpipe") != std::string::npos && AllowedCores().size() > static_cast<size_t>(kMostCores);
}

int RasterThreadPlacement::SpreadOver(const std::string& renderer, const std::vector<int>& cores) {
  if (renderer.find("llvmpipe") == std::string::npos || cores.size() < 2) return 0;
#if !defined(__linux__)
  return 0;
#else
  int placed = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    // The rasteriser names its threads "llvmpipe-0", "llvmpipe-1", ...
    if (name.rfind("llvmpipe-", 0) != 0) continue;
    int index = 0;
    try {
      index = std::stoi(name.substr(9));
    } catch (...) {
      continue;
    }
    pid_t tid = 0;
    try {
      tid = static_cast<pid_t>(std::stoi(task.path().filename().string()));
    } catch (...) {
      continue;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cores[static_cast<size_t>(index) % cores.size()], &one);
    if (sched_setaffinity(tid, sizeof one, &one) == 0) ++placed;
  }
  return placed;
#endif
}

}  // namespace sr
