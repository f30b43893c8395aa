#include "race/Spawncar.h"

#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Transform.h"
#include "progress/OwnedCars.h"
#include "progress/StoreKeys.h"
#include "shared/PlayerCar.h"

namespace sr {

void Spawncar::Awake() {
  int n = ProgressStore::GetInt(kPlayerCarSelection);
  if (n == 0) {
    n = 1;
    ProgressStore::SetInt(kPlayerCarSelection, n);
  }
  Log::Write(std::to_string(n));
  // A hand-edited or stale choice never puts an unbought car on the road.
  if (n < 1 || n > kCars || !OwnedCars::Owns(n)) {
    const int best = OwnedCars::Best();
    Log::Write("car " + std::to_string(n) + " is not owned: driving car " + std::to_string(best));
    n = best;
    ProgressStore::SetInt(kPlayerCarSelection, n);
  }
  const Template& t = car[static_cast<size_t>(n - 1)];
  if (!t) {
    Log::Write("no car template for car ", n);
    return;
  }
  SceneObject* copy = Scenes::Instantiate(t, transform().position(), transform().rotation());
  if (!copy) return;
  copy->SetName(kPlayerCarName);
  spawned_ = copy;
}

SR_REGISTER_COMPONENT(Spawncar) { r.Numbered("car", &Spawncar::car); }

}  // namespace sr
