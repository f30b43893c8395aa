#pragma once
// Drives the player's car from the keyboard (arrows, WASD), a gamepad and the on-screen
// controls of the chosen mobile control style.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sr {

class VehicleController;
class RoadBuilder;

class PlayerCarDriver : public Component {
 public:
  float steerSpeed = 3.5f;   // full locks per second for digital steering
  float returnSpeed = 5.f;   // back to centre per second when released
  // Holding brake below this forward speed (km/h) drives backwards.
  float reverseBelow = 3.f;

  void Awake() override;
  void Start() override;
  void FixedUpdate();

  // Assists from the settings: the throttle held for the player (the brake still works), and
  // a gentle pull back towards the road's centre line once the car drifts from it.
  static constexpr float kAssistFreeBand = 0.75f;  // m either side of the centre left alone
  static float AssistPull(float offsetRight);

 private:
  void FindRoad();
  Ref<VehicleController> car_;
  Ref<RoadBuilder> road_;
  float along_ = -1;
  float steer_ = 0;
  bool autoAccelerate_ = false, steeringAssist_ = false;
};

}  // namespace sr
