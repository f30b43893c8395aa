#include "progress/OwnedCars.h"

#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

bool OwnedCars::Owns(int car) {
  return car == 1 || (car >= 2 && car <= kCarCount && ProgressStore::GetInt(PurchaseKey(car)) == car);
}

int OwnedCars::Best() {
  for (int car = kCarCount; car > 1; --car)
    if (Owns(car)) return car;
  return 1;
}

}  // namespace sr
