#pragma once
// Holds the player car's controller and the stored steering style for the race scene.
#include "platform/Component.h"
#include "platform/VehicleController.h"

namespace sr {

class AccessCarControl : public Component {
 public:
  Ref<VehicleController> carcontrol;

  void Awake() override;
  void Start() override;

  int controlStyle() const { return controlselction; }

 private:
  void FindPlayerCar();

  int controlselction = 0;
};

}  // namespace sr
