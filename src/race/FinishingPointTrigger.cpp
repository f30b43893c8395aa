#include "race/FinishingPointTrigger.h"

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "shared/RaceController.h"
#include "shared/SceneLinks.h"

namespace sr {

void FinishingPointTrigger::Start() { gamemanager = FindComponentOn("GameManager", "GameManagerFly"); }

// Fires on every entry; the controller keeps the first end of the race.
void FinishingPointTrigger::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  if (RaceController* gm = RaceController::Of(gamemanager.get())) gm->WinRace();
}

SR_REGISTER_COMPONENT(FinishingPointTrigger) {
  r.Field("gamemanager", &FinishingPointTrigger::gamemanager);
}

}  // namespace sr
