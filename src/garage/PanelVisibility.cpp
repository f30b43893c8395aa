/*
 * Switches the active state of the object it sits on, through two methods registered under their
 * own names.
 */
#include "garage/PanelVisibility.h"

#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

namespace sr {

void PanelVisibility::Show() { object().SetActive(true); }
void PanelVisibility::Hide() { object().SetActive(false); }

SR_REGISTER_COMPONENT(PanelVisibility) {
  r.Method("Show", &PanelVisibility::Show);
  r.Method("Hide", &PanelVisibility::Hide);
}

}  // namespace sr
