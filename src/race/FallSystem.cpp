#include "race/FallSystem.h"

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "shared/RaceController.h"
#include "shared/SceneLinks.h"

namespace sr {

void FallSystem::Awake() { gamemanager = FindComponentOn("GameManager", "GameManager"); }

// Other race kinds carry no GameManager: there a fall only logs, and the rewind gets the car back.
void FallSystem::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  Log::Write("Game over");
  if (RaceController* gm = RaceController::Of(gamemanager.get())) gm->LoseRace();
}

// May be pressed from the pause panel: the menu must not start frozen.
void FallSystem::Restart() {
  LoadSceneUnpaused(0);
}

SR_REGISTER_COMPONENT(FallSystem) {
  r.Field("gamemanager", &FallSystem::gamemanager);
  r.Method("Restart", &FallSystem::Restart);
}

}  // namespace sr
