#include "garage/CarBuySelection.h"

#include <string>

#include "garage/Visibility.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "progress/OwnedCars.h"
#include "progress/StoreKeys.h"

namespace sr {


void CarBuySelection::CarNumber(int carNumber) {
  // A button with an index past the arrays would otherwise read outside them.
  if (carNumber < 0 || carNumber >= static_cast<int>(AllCars.size())) {
    Log::Write("showroom has no car index ", carNumber);
    return;
  }
  carnumb = carNumber;
  // Everything is hidden first, so the previously shown car needs no tracking and can't remain
  // beside the new one.
  HideallCar();
  auto i = static_cast<size_t>(carNumber);
  garage::SetShown(AllCars, i, true);
  garage::SetShown(Cardetails, i, true);
  garage::SetShown(carName, i, true);
}

// Only a car the player owns becomes the one the races spawn, whatever pressed SELECT: under a
// padlock the button is covered, but keyboard focus and scripts still reach it.
void CarBuySelection::Opencar(int carNumber) {
  if (carNumber < 0 || carNumber >= static_cast<int>(AllCars.size())) {
    Log::Write("showroom has no car index ", carNumber);
    return;
  }
  if (!OwnedCars::Owns(carNumber + 1)) {
    Log::Write("car " + std::to_string(carNumber + 1) + " is not owned: not selected");
    return;
  }
  CarNumber(carNumber);
  ProgressStore::SetInt(kPlayerCarSelection, carNumber + 1);
}

void CarBuySelection::HideallCar() {
  for (size_t i = 0; i < AllCars.size(); ++i) {
    garage::SetShown(AllCars, i, false);
    garage::SetShown(Cardetails, i, false);
    garage::SetShown(carName, i, false);
  }
}

SR_REGISTER_COMPONENT(CarBuySelection) {
  r.Field("AllCars", &CarBuySelection::AllCars);
  r.Field("Cardetails", &CarBuySelection::Cardetails);
  r.Field("carName", &CarBuySelection::carName);
  r.Method("Opencar", &CarBuySelection::Opencar);
  r.Method("CarNumber", &CarBuySelection::CarNumber);
  r.Method("HideallCar", &CarBuySelection::HideallCar);
}

}  // namespace sr
