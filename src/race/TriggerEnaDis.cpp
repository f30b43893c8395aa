#include "race/TriggerEnaDis.h"

#include "platform/ComponentRegistry.h"
#include "shared/SceneLinks.h"

namespace sr {

// Never switches one off: a passed checkpoint hides itself, and the next one comes on here in
// the following frame.
void TriggerEnaDis::Update() {
  if (triggercount < 0 || static_cast<size_t>(triggercount) >= triggers.size()) return;
  const Ref<SceneObject>& next = triggers[static_cast<size_t>(triggercount)];
  if (next && !next->activeSelf()) SetShown(next, true);
}

SR_REGISTER_COMPONENT(TriggerEnaDis) {
  r.Field("triggers", &TriggerEnaDis::triggers);
  r.Field("triggercount", &TriggerEnaDis::triggercount);
}

}  // namespace sr
