#include "mechanics/DestroyPlayerCar.h"

#include "mechanics/BrokenVersion.h"
#include "mechanics/ContactTags.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

namespace sr {

// Walls are tagged collider by collider, so the hit collider's own object decides; a wall of
// untagged child colliders is harmless.
void DestroyPlayerCar::OnCollisionEnter(const Collision& collision) {
  const SceneObject* hit = ColliderObjectOf(collision);
  if (!hit || !(hit->CompareTag("Wall") || hit->CompareTag("Enemy"))) return;
  ReplaceByBrokenVersion(object(), EnterDestsructableObject);
}

SR_REGISTER_COMPONENT(DestroyPlayerCar) {
  r.Field("EnterDestsructableObject", &DestroyPlayerCar::EnterDestsructableObject);
}

}  // namespace sr
