#include "shared/RaceController.h"

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace sr {

RaceController* RaceController::Of(Component* c) { return dynamic_cast<RaceController*>(c); }

Component* RaceController::On(std::string_view objectName) {
  SceneObject* o = Scenes::Find(objectName);
  if (!o) return nullptr;
  for (Component* c : o->GetComponents<Component>())
    if (Of(c)) return c;
  return nullptr;
}

void RaceController::PublishEnd(bool won, float time) {
  if (outcome_.over()) return;
  outcome_.result = won ? RaceOutcome::Result::Won : RaceOutcome::Result::Lost;
  outcome_.time = time;
  outcome_.paid = !won;
}

void RaceController::PublishPayout(int money, int gold) {
  if (!outcome_.won()) return;
  outcome_.money = money;
  outcome_.gold = gold;
  outcome_.paid = true;
}

}  // namespace sr
