#pragma once
// The showroom: one car on show with its details panel and name plate, chosen by car index
// (car number minus 1). Opencar also makes it the car the next race spawns.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class CarBuySelection : public Component {
 public:
  std::vector<Ref<SceneObject>> AllCars;     // by car index
  std::vector<Ref<SceneObject>> Cardetails;  // parallel to AllCars
  std::vector<Ref<SceneObject>> carName;     // parallel to AllCars

  void Opencar(int carNumber);
  void CarNumber(int carNumber);
  void HideallCar();

  int shown() const { return carnumb; }

 private:
  int carnumb = 0;
};

}  // namespace sr
