#include "race/TriggerEvents.h"

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "race/CourseProgress.h"

namespace sr {

bool TriggerEvents::Passes(const Collider& other) const {
  return tagFilter.empty() || other.object().CompareTag(tagFilter);
}

// Every entry is passed on: the controllers the events reach keep the first end of a race.
void TriggerEvents::OnTriggerEnter(Collider& other) {
  if (!Passes(other) || (drivenTo && !CourseProgress::Admits(object(), other))) return;
  ++entries_;
  onEnter.Invoke();
}

void TriggerEvents::OnTriggerExit(Collider& other) {
  if (Passes(other)) onExit.Invoke();
}

SR_REGISTER_COMPONENT(TriggerEvents) {
  r.Field("tagFilter", &TriggerEvents::tagFilter);
  r.Field("drivenTo", &TriggerEvents::drivenTo);
  r.Field("onEnter", &TriggerEvents::onEnter);
  r.Field("onExit", &TriggerEvents::onExit);
}

}  // namespace sr
