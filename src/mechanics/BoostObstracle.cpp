/*
 * Destroys its own object when something carried by a Player or Enemy body enters its trigger.
 */
#include "mechanics/BoostObstracle.h"

#include "mechanics/ContactTags.h"
#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"

namespace sr {

void BoostObstracle::OnTriggerEnter(Collider& other) {
  if (CarrierTagged(other, "Player") || CarrierTagged(other, "Enemy")) Scenes::Destroy(&object());
}

SR_REGISTER_COMPONENT(BoostObstracle) {}

}  // namespace sr
