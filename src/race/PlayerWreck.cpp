#include "race/PlayerWreck.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "shared/RaceController.h"

namespace sr {

SR_REGISTER_COMPONENT(PlayerWreck) {
  r.Field("carName", &PlayerWreck::carName);
  r.Field("delay", &PlayerWreck::delay);
  r.Field("reasonLabel", &PlayerWreck::reasonLabel);
  r.Field("reasonText", &PlayerWreck::reasonText);
  r.Field("noteLabel", &PlayerWreck::noteLabel);
  r.Field("noteText", &PlayerWreck::noteText);
  r.Field("gamemanager", &PlayerWreck::gamemanager);
  r.Field("onWrecked", &PlayerWreck::onWrecked);
  r.Method("Wrecked", &PlayerWreck::Wrecked);
}

// The car is spawned after this component wakes; once seen, its going away is the wreck.
void PlayerWreck::Update() {
  if (fired_) return;
  if (!seen_) {
    if (SceneObject* c = Scenes::Find(carName)) {
      car_ = c;
      seen_ = true;
    }
    return;
  }
  if (car_ && car_->activeSelf()) return;
  fired_ = true;
  if (RaceController* gm = RaceController::Of(gamemanager.get()); gm && gm->outcome().won()) return;
  Log::Write("player car wrecked");
  Invoke("Wrecked", &PlayerWreck::Wrecked, delay);
}

void PlayerWreck::Wrecked() {
  // A panel already up (the clock ran out first) keeps its own reason.
  TextLabel* title = reasonLabel.get();
  if (!title || !title->object().activeInHierarchy()) {
    if (title) title->SetText(reasonText);
    if (TextLabel* note = noteLabel.get()) note->SetText(noteText);
  }
  onWrecked.Invoke();
}

}  // namespace sr
