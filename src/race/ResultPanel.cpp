/*
 * Switches off the listed objects on enabling and again on every update, so one turned on
 * meanwhile goes off again.
 */
#include "race/ResultPanel.h"

#include "platform/ComponentRegistry.h"

namespace sr {

SR_REGISTER_COMPONENT(ResultPanel) {
  r.Field("gameobjecthide", &ResultPanel::gameobjecthide);
}

void ResultPanel::OnEnable() { HideAll(); }
void ResultPanel::Update() { HideAll(); }

void ResultPanel::HideAll() {
  for (const Ref<SceneObject>& o : gameobjecthide)
    if (SceneObject* s = o.get(); s && s->activeSelf()) s->SetActive(false);
}

}  // namespace sr
