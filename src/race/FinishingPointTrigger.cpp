#include "race/FinishingPointTrigger.h"

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "race/CourseProgress.h"
#include "shared/RaceController.h"
#include "shared/SceneLinks.h"

namespace sr {

void FinishingPointTrigger::Start() { gamemanager = FindComponentOn("GameManager", "GameManagerFly"); }

// Fires on every entry of a car that drove the course to it; the controller keeps the first end
// of the race.
void FinishingPointTrigger::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player") || !CourseProgress::Admits(object(), other)) return;
  if (RaceController* gm = RaceController::Of(gamemanager.get())) gm->WinRace();
}

SR_REGISTER_COMPONENT(FinishingPointTrigger) {
  r.Field("gamemanager", &FinishingPointTrigger::gamemanager);
}

}  // namespace sr
