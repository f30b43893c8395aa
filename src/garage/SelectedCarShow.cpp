/*
 * Reads the chosen car number from the store and shows the matching entry of three parallel lists,
 * hiding the others.
 */
#include "garage/SelectedCarShow.h"

#include "garage/Visibility.h"
#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {


void SelectedCarShow::Start() {
  carselectionnumber = ProgressStore::GetInt(kPlayerCarSelection);
  // Zero counts as no choice yet: car 1 is written back, so later readers of the key find a real
  // car number.
  if (carselectionnumber == 0) ProgressStore::SetInt(kPlayerCarSelection, 1);
  carselectionnumber = ProgressStore::GetInt(kPlayerCarSelection);
  CalltheCar(carselectionnumber);
}

void SelectedCarShow::CalltheCar(int car) {
  for (size_t i = 0; i < allcars.size(); ++i) {
    // Car numbers start at 1 and indexes at 0: car 3 shows entry 2, while car 0 gives -1 and
    // matches nothing.
    bool shown = static_cast<int>(i) == car - 1;
    garage::SetShown(allcars, i, shown);
    garage::SetShown(allcarsdetail, i, shown);
    garage::SetShown(Carname, i, shown);
  }
}

SR_REGISTER_COMPONENT(SelectedCarShow) {
  r.Field("allcars", &SelectedCarShow::allcars);
  r.Field("allcarsdetail", &SelectedCarShow::allcarsdetail);
  r.Field("Carname", &SelectedCarShow::Carname);
  r.Method("CalltheCar", &SelectedCarShow::CalltheCar);
}

}  // namespace sr
