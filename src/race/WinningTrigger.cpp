#include "race/WinningTrigger.h"

#include "modes/DistanceFormula.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "race/CourseProgress.h"
#include "shared/RaceController.h"
#include "shared/SceneLinks.h"

namespace sr {

// Only a car that has driven the lap to the line finishes: not one that reversed onto it from
// the grid, rolled back to it or came across the infield.
void WinningTrigger::OnTriggerEnter(Collider& other) {
  if (isover || !CourseProgress::Admits(object(), other)) return;
  const std::string& tag = other.object().tag();
  Log::Write(tag);
  if (tag == "Enemy") {
    isover = true;
    Log::Write("Enemy");
    ShowFinish(false);  // confetti is for the player's own win only
    SetShown(lossmatchimage, true);
    if (RaceController* gm = RaceController::Of(gameManager.get())) gm->LoseRace();
  } else if (tag == "Player") {
    isover = true;
    ShowFinish(true);
    SetShown(positionfirstimage, true);
    if (RaceController* gm = RaceController::Of(gameManager.get())) gm->WinRace();
    if (DistanceFormula* d = DistanceFormula::instance.get()) d->DisplayGame();
  }
}

void WinningTrigger::ShowFinish(bool won) {
  if (won) particleEffect();
  SetShown(MainCameraacc, false);
  SetShown(FinishingCamera, true);
}

void WinningTrigger::particleEffect() {
  for (const Ref<SceneObject>& p : Finishingparticle) SetShown(p, true);
}

SR_REGISTER_COMPONENT(WinningTrigger) {
  r.Field("positionfirstimage", &WinningTrigger::positionfirstimage);
  r.Field("lossmatchimage", &WinningTrigger::lossmatchimage);
  r.Field("MainCameraacc", &WinningTrigger::MainCameraacc);
  r.Field("FinishingCamera", &WinningTrigger::FinishingCamera);
  r.Field("Finishingparticle", &WinningTrigger::Finishingparticle);
  r.Field("gameManager", &WinningTrigger::gameManager);
  r.Method("particleEffect", &WinningTrigger::particleEffect);
}

}  // namespace sr
