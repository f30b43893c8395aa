/*
 * A player or enemy car entering the waypoint notifies the position manager, if there is one, and
 * sets trig. Further entries are ignored until the delayed TrigMention clears it.
 */
#include "race/WaypointTrigger.h"

#include "modes/PositionGameManager.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

namespace sr {

void WaypointTrigger::OnTriggerEnter(Collider& other) {
  if (trig) return;
  const SceneObject& o = other.object();
  if (!o.CompareTag("Player") && !o.CompareTag("Enemy")) return;
  if (PositionGameManager* p = PositionGameManager::positiongame.get()) p->CalltheTrigger();
  trig = true;
  Invoke("TrigMention", &WaypointTrigger::TrigMention, kRestSeconds);
}

void WaypointTrigger::TrigMention() { trig = false; }

SR_REGISTER_COMPONENT(WaypointTrigger) { r.Method("TrigMention", &WaypointTrigger::TrigMention); }

}  // namespace sr
