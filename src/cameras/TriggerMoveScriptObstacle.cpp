#include "cameras/TriggerMoveScriptObstacle.h"

#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/Scenes.h"

namespace sr {

void TriggerMoveScriptObstacle::Start() {
  Invoke("Playeraccess", &TriggerMoveScriptObstacle::Playeraccess, 1);
}

void TriggerMoveScriptObstacle::Playeraccess() { Theplayer = Scenes::FindWithTag("Player"); }

// Any body would re-parent the player's car, so a rival or a crate driving in would carry the
// player off the road: only the player's own colliders count.
bool TriggerMoveScriptObstacle::IsPlayerBody(Collider& other) const {
  SceneObject* p = Theplayer.get();
  if (!p) return false;
  for (SceneObject* o = &other.object(); o; o = o->parent())
    if (o == p) return true;
  return false;
}

void TriggerMoveScriptObstacle::OnTriggerEnter(Collider& other) {
  if (!IsPlayerBody(other) || carrying_) return;
  Theplayer->SetParent(&object(), true);
  carrying_ = true;
}

void TriggerMoveScriptObstacle::OnTriggerExit(Collider& other) {
  if (!IsPlayerBody(other) || !carrying_) return;
  Theplayer->SetParent(nullptr, true);
  carrying_ = false;
}

SR_REGISTER_COMPONENT(TriggerMoveScriptObstacle) {
  r.Field("Theplayer", &TriggerMoveScriptObstacle::Theplayer);
  r.Method("Playeraccess", &TriggerMoveScriptObstacle::Playeraccess);
}

}  // namespace sr
