#pragma once
// A car's top speed and boost: the player car's starting maximum from the store, and a
// 3-second rise of the maximum with boost effects from a pad or the boost button.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/VehicleController.h"

namespace sr {

class Collider;

class BoostForCar : public Component {
 public:
  std::vector<Ref<SceneObject>> BoostParticle;
  Ref<VehicleController> boost;
  float boostspeed = 600;
  float speed = 0;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void CarSpeedDetail();
  void DefaultSpeed();
  void BoostConfigure();
  void BoostStop();

  bool boosting() const { return boosting_; }

 private:
  void ShowParticles(bool on);
  bool boosting_ = false;
};

}  // namespace sr
