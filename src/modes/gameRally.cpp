#include "modes/gameRally.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

void gameRally::Start() {
  spawnpointok = ProgressStore::GetInt(kSpawnpoint);
  if (spawnpointok >= 1 && spawnpointok <= kStages) ActivateStage(spawnpointok);
}

void gameRally::ActivateStage(int n) {
  ActivateProps(n);
  const size_t i = static_cast<size_t>(n - 1);
  SetShown(point[i], true);
  SetShown(triggerlevel[i], true);
}

// A stage shares its props with its neighbours; the first and the last stage show their own
// only. Even and odd stages wake the two groups in opposite orders, and the props' components
// are created in that order.
void gameRally::ActivateProps(int n) {
  const size_t i = static_cast<size_t>(n - 1);
  if (n == 1 || n == kStages) {
    SetShown(levelacids[i], true);
  } else if (n % 2 == 0) {
    SetShown(levelacids[i + 1], true);
    SetShown(levelacids[i], true);
  } else {
    SetShown(levelacids[i], true);
    SetShown(levelacids[i + 1], true);
  }
}

SR_REGISTER_COMPONENT(gameRally) {
  r.Numbered("point", &gameRally::point);
  r.Numbered("triggerlevel", &gameRally::triggerlevel);
  r.Numbered("levelacids", &gameRally::levelacids);
  r.Field("spawnpointok", &gameRally::spawnpointok);
}

}  // namespace sr
