/*
 * Any collider entering the trigger enables the referenced PoseAnimation; with no reference set,
 * entering does nothing.
 */
#include "cameras/TriggerMentionForanimation.h"

#include "platform/ComponentRegistry.h"

namespace sr {

void TriggerMentionForanimation::OnTriggerEnter(Collider&) {
  if (PoseAnimation* a = objGame.get()) a->SetEnabled(true);
}

SR_REGISTER_COMPONENT(TriggerMentionForanimation) {
  r.Field("objGame", &TriggerMentionForanimation::objGame);
}

}  // namespace sr
