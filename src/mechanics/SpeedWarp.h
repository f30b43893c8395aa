#pragma once
// Speed lines under the race camera: on while the player's car is fast, off while it is slow,
// following the dashboard's km/h from 3 seconds into the race.
#include <vector>

#include "platform/Component.h"
#include "platform/DashboardSpeed.h"
#include "platform/SceneObject.h"

namespace sr {

class SpeedWarp : public Component {
 public:
  Ref<DashboardSpeed> inputs;
  std::vector<Ref<SceneObject>> particleWarp;
  float speed = 0;
  float particlesetSpeed = 50;

  void Start() override;
  void Update();

 private:
  void ApplySpeed();
  double followFrom_ = 0;
};

}  // namespace sr
