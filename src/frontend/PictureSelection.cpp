/*
 * Asks for a profile name while none is stored and keeps a label showing it. The store links the
 * steps: FirstOkButtonAccess writes the name there, and the next Update reads it back into the
 * label.
 */
#include "frontend/PictureSelection.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

void PictureSelection::Start() {
  CheckName = ProgressStore::GetString(kProfileName);
  SetShown(startingpanel, CheckName.empty());
}

void PictureSelection::Update() {
  CheckName = ProgressStore::GetString(kProfileName);
  if (TextLabel* t = Namedisplay.get()) t->SetText(CheckName);
}

// Stored exactly as typed: an empty name brings the panel back on the next start.
void PictureSelection::FirstOkButtonAccess() {
  // Without a name field an empty name is stored, and the panel still closes.
  CheckName = nameField ? nameField->text : std::string();
  ProgressStore::SetString(kProfileName, CheckName);
  SetShown(startingpanel, false);
}

SR_REGISTER_COMPONENT(PictureSelection) {
  r.Field("startingpanel", &PictureSelection::startingpanel);
  r.Field("nameField", &PictureSelection::nameField);
  r.Field("Namedisplay", &PictureSelection::Namedisplay);
  r.Method("FirstOkButtonAccess", &PictureSelection::FirstOkButtonAccess);
}

}  // namespace sr
