/*
 * Copies the stored profile name to a label on each Update, so a changed name appears without any
 * notice.
 */
#include "frontend/PlayerPictureName.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

void PlayerPictureName::Update() {
  CheckName = ProgressStore::GetString(kProfileName);
  if (TextLabel* t = Namedisplay.get()) t->SetText(CheckName);
}

SR_REGISTER_COMPONENT(PlayerPictureName) { r.Field("Namedisplay", &PlayerPictureName::Namedisplay); }

}  // namespace sr
