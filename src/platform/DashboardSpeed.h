#pragma once
// The dashboard readout on "DriveCanvas": the player car's speed in km/h, shown in a label.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sr {

class TextLabel;
class VehicleController;

class DashboardSpeed : public Component {
 public:
  Ref<TextLabel> label;       // optional; shows the whole km/h
  Ref<VehicleController> car; // empty: the car named "car1(Clone)", else the one tagged "Player"

  float kmh() const { return kmh_; }
  void Update();

 private:
  VehicleController* FindCar();
  float kmh_ = 0;
  int shown_ = -1;
};

}  // namespace sr
