#include "progress/CheckpointLevel.h"

#include "progress/StoreKeys.h"

namespace sr {

int CheckpointLevel::EnvironmentOf(int level) { return level < 1 ? 0 : (level - 1) % kEnvironmentCount + 1; }

std::vector<std::pair<std::string, int>> CheckpointLevel::HandOver(int level) {
  const int environment = EnvironmentOf(level);
  return {{kPlayerMode, kCareerMode}, {kGamelevel, level}, {EnvironmentLevelKey(environment), level},
          {kLocation, environment}};
}

}  // namespace sr
