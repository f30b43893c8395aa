#include "mechanics/Destructable.h"

#include "mechanics/BrokenVersion.h"
#include "mechanics/ContactTags.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

namespace sr {

// Cars are recognised by their body, so a car built from untagged child colliders still counts.
void Destructable::OnCollisionEnter(const Collision& collision) {
  const SceneObject* hit = BodyObjectOf(collision);
  if (!hit || !(hit->CompareTag("Player") || hit->CompareTag("Enemy"))) return;
  ReplaceByBrokenVersion(object(), EnterDestsructableObject);
}

SR_REGISTER_COMPONENT(Destructable) {
  r.Field("EnterDestsructableObject", &Destructable::EnterDestsructableObject);
}

}  // namespace sr
