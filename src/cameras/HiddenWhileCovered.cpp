/*
 * Each LateUpdate derives one flag from the covers and the first-frame hold and gives it to the
 * direct children. Its own object is left active, so it can show them again later.
 */
#include "cameras/HiddenWhileCovered.h"

#include "platform/ComponentRegistry.h"

namespace sr {

bool HiddenWhileCovered::covered() const {
  for (const Ref<SceneObject>& c : covers)
    if (const SceneObject* o = c.get(); o && o->activeInHierarchy()) return true;
  return false;
}

void HiddenWhileCovered::LateUpdate() {
  const bool shown = !(firstFrame_ && fromSecondFrame) && !covered();
  firstFrame_ = false;
  for (const auto& child : object().children())
    if (child->activeSelf() != shown) child->SetActive(shown);
}

SR_REGISTER_COMPONENT(HiddenWhileCovered) {
  r.Field("covers", &HiddenWhileCovered::covers);
  r.Field("fromSecondFrame", &HiddenWhileCovered::fromSecondFrame);
}

}  // namespace sr
