#include "garage/selectCarFromGarage.h"

#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"
#include "progress/OwnedCars.h"
#include "progress/StoreKeys.h"

namespace sr {

void selectCarFromGarage::Start() { Time::SetTargetFrameRate(kFrameRate); }

void selectCarFromGarage::Select(int car) {
  if (!OwnedCars::Owns(car)) {
    Log::Write("car " + std::to_string(car) + " is not owned: not selected");
    return;
  }
  ProgressStore::SetInt(kPlayerCarSelection, car);
}

// Select needs an argument, so each car is registered through its own method without one.
SR_REGISTER_COMPONENT(selectCarFromGarage) {
  r.Method("Car1select", &selectCarFromGarage::Car1select);
  r.Method("Car2select", &selectCarFromGarage::Car2select);
  r.Method("Car3select", &selectCarFromGarage::Car3select);
  r.Method("Car4select", &selectCarFromGarage::Car4select);
  r.Method("Car5select", &selectCarFromGarage::Car5select);
  r.Method("Car6select", &selectCarFromGarage::Car6select);
  r.Method("Car7select", &selectCarFromGarage::Car7select);
  r.Method("Car8select", &selectCarFromGarage::Car8select);
  r.Method("Car9select", &selectCarFromGarage::Car9select);
  r.Method("Car10select", &selectCarFromGarage::Car10select);
}

}  // namespace sr
