#pragma once
// Shows the chosen car ("PlayerCarSelection") with its details and name wherever it is placed.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class SelectedCarShow : public Component {
 public:
  std::vector<Ref<SceneObject>> allcars;        // by car index
  std::vector<Ref<SceneObject>> allcarsdetail;  // parallel to allcars
  std::vector<Ref<SceneObject>> Carname;        // parallel to allcars

  void Start() override;
  // car is the car number, from 1; a number outside the arrays shows nothing.
  void CalltheCar(int car);

  int shownCar() const { return carselectionnumber; }

 private:
  int carselectionnumber = 0;
};

}  // namespace sr
