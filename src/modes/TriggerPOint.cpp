/*
 * Reports the first entry of a body tagged "Player" to the DistanceFormula instance, then removes
 * itself.
 */
#include "modes/TriggerPOint.h"

#include "modes/DistanceFormula.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Rigidbody.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace sr {

void TriggerPOint::OnTriggerEnter(Collider& other) {
  if (counted_) return;
  Rigidbody* body = other.attachedRigidbody();
  if (!body || !body->object().CompareTag("Player")) return;
  // Set even when no DistanceFormula exists, so the marker is spent either way.
  counted_ = true;
  if (DistanceFormula* d = DistanceFormula::instance.get()) d->CountTrigger();
  Scenes::Destroy(this);
}

SR_REGISTER_COMPONENT(TriggerPOint) {}

}  // namespace sr
