#include "shared/RaceController.h"

#include "platform/Component.h"

namespace sr {

RaceController* RaceController::Of(Component* c) { return dynamic_cast<RaceController*>(c); }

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
