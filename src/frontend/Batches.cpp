/*
 * Reads the stored count once and hides that many badges from the front.
 */
#include "frontend/Batches.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

void Batches::Start() {
  batches = ProgressStore::GetInt(kBatches);
  // A count above kBadges would index past the array, so it hides nothing.
  if (batches < 1 || batches > kBadges) return;
  for (int i = 0; i < batches; ++i) SetShown(badge[i], false);
}

SR_REGISTER_COMPONENT(Batches) { r.Numbered("batches", &Batches::badge); }

}  // namespace sr
