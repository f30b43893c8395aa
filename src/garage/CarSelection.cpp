/*
 * Pages through the car panels. carPanelNo holds the page; each arrow press changes it, updates
 * the arrows and then shows the matching panel.
 */
#include "garage/CarSelection.h"

#include "garage/Visibility.h"
#include "platform/ComponentRegistry.h"

namespace sr {


void CarSelection::Start() {
  carPanelNo = 0;
  ShowArrows();
  for (auto& b : carButton) garage::SetShown(b, false);
}

// The page number isn't clamped; hiding the arrow at either end is what keeps it in range, so
// ShowArrows must follow each change.
void CarSelection::RightButton() {
  ++carPanelNo;
  ShowArrows();
  HideShowCars(carPanelNo);
}

void CarSelection::LeftButtonFunction() {
  --carPanelNo;
  ShowArrows();
  HideShowCars(carPanelNo);
}

void CarSelection::ShowArrows() {
  garage::SetShown(leftButton, carPanelNo > 0);
  garage::SetShown(rightButton, carPanelNo < kLastPage);
}

// A number that matches no panel hides them all.
void CarSelection::HideShowCars(int showCar) {
  for (size_t i = 0; i < carPanel.size(); ++i) garage::SetShown(carPanel[i], static_cast<int>(i) == showCar);
}

SR_REGISTER_COMPONENT(CarSelection) {
  r.Field("carPanel", &CarSelection::carPanel);
  r.Field("leftButton", &CarSelection::leftButton);
  r.Field("rightButton", &CarSelection::rightButton);
  r.Field("carButton", &CarSelection::carButton);
  r.Method("RightButton", &CarSelection::RightButton);
  r.Method("LeftButtonFunction", &CarSelection::LeftButtonFunction);
  r.Method("HideShowCars", &CarSelection::HideShowCars);
}

}  // namespace sr
