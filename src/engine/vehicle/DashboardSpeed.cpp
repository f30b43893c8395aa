/*
 * Each frame, reads the car's speed in km/h, rounds it to a whole number and rewrites the label
 * only when that number differs from the one last shown; with no car it shows 0.
 */
#include "platform/DashboardSpeed.h"

#include <cmath>
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"
#include "platform/UI.h"
#include "platform/VehicleController.h"

namespace sr {

SR_REGISTER_COMPONENT(DashboardSpeed) {
  r.Field("label", &DashboardSpeed::label);
  r.Field("car", &DashboardSpeed::car);
}

// The player's car is spawned after the canvas exists: keep looking until it is there.
VehicleController* DashboardSpeed::FindCar() {
  if (VehicleController* c = car.get()) return c;
  SceneObject* o = Scenes::Find("car1(Clone)");
  if (!o) o = Scenes::FindWithTag("Player");
  VehicleController* c = o ? o->GetComponentInParent<VehicleController>() : nullptr;
  if (c) car = c;
  return c;
}

void DashboardSpeed::Update() {
  VehicleController* c = FindCar();
  kmh_ = c ? c->CurrentSpeed() : 0.f;
  int whole = static_cast<int>(std::lround(kmh_));
  // The shown number moves only with a written label, so a label that turns up late still gets its
  // text.
  if (TextLabel* l = label.get(); l && whole != shown_) {
    l->SetText(std::to_string(whole));
    shown_ = whole;
  }
}

}  // namespace sr
