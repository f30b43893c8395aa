#include "race/StageFinishTrigger.h"

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

namespace sr {

// Once per race: whatever the scene binds to the finish must not run again when the car rolls
// back over the line.
void StageFinishTrigger::OnTriggerEnter(Collider& other) {
  if (finished_ || !other.object().CompareTag("Player")) return;
  finished_ = true;
  onFinish.Invoke();
}

SR_REGISTER_COMPONENT(StageFinishTrigger) { r.Field("onFinish", &StageFinishTrigger::onFinish); }

}  // namespace sr
