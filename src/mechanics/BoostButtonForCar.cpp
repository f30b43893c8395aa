/*
 * Runs a repeating recovery clock that makes the boost button ready, and passes a click on to the
 * car's BoostForCar. Update sets recovermood at each mark and BoostButton clears it, both
 * redrawing through ShowReady. The car is looked up once, some seconds after Start.
 */
#include "mechanics/BoostButtonForCar.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {

namespace {
constexpr float kFindCarAfter = 3;  // the car is spawned and settled well before this
constexpr Color kSpentColor{1, 1, 1, 1};
}  // namespace

void BoostButtonForCar::Start() {
  Invoke("SetinititialReference", &BoostButtonForCar::SetinititialReference, kFindCarAfter);
}

// The clock keeps running through presses, so readiness comes back on a fixed beat.
void BoostButtonForCar::Update() {
  millisecond += 10 * Time::deltaTime();
  // Both sides are in tenths of a second: a recovertime of 3 gives a threshold of 30, reached
  // after 3 seconds. A click 2 seconds after a mark is therefore followed by readiness 1 second
  // later.
  if (millisecond < 10 * recovertime) return;
  millisecond = 0;
  recovermood = true;
  ShowReady(true);
}

void BoostButtonForCar::BoostButton() {
  Log::Write("recovermood", recovermood ? 1 : 0);
  BoostForCar* car = carboost.get();
  // A click that comes too early, or before the car is known, returns before the charge is spent.
  if (!recovermood || !car) return;
  car->BoostConfigure();
  recovermood = false;
  ShowReady(false);
}

void BoostButtonForCar::SetinititialReference() {
  // If the car or its component is not found, carboost keeps whatever it held.
  if (SceneObject* car = Scenes::Find("car1(Clone)"))
    if (BoostForCar* b = car->GetComponent<BoostForCar>()) carboost = b;
}

void BoostButtonForCar::ShowReady(bool ready) {
  if (Image* image = boostbutton.get()) image->color = ready ? boostcolor : kSpentColor;
  if (SceneObject* effect = boostparticle.get()) effect->SetActive(ready);
}

SR_REGISTER_COMPONENT(BoostButtonForCar) {
  r.Field("boostbutton", &BoostButtonForCar::boostbutton);
  r.Field("boostcolor", &BoostButtonForCar::boostcolor);
  r.Field("carboost", &BoostButtonForCar::carboost);
  r.Field("millisecond", &BoostButtonForCar::millisecond);
  r.Field("recovertime", &BoostButtonForCar::recovertime);
  r.Field("recovermood", &BoostButtonForCar::recovermood);
  r.Field("boostparticle", &BoostButtonForCar::boostparticle);
  r.Method("BoostButton", &BoostButtonForCar::BoostButton);
  r.Method("SetinititialReference", &BoostButtonForCar::SetinititialReference);
}

}  // namespace sr
