#pragma once
// Drives the player's car from the keyboard (arrows, WASD), a gamepad and the on-screen
// controls of the chosen mobile control style, through the assists the settings turn on.
#include "platform/Component.h"
#include "platform/DriveAssist.h"
#include "platform/Ref.h"

namespace sr {

class VehicleController;

class PlayerCarDriver : public Component {
 public:
  float steerSpeed = 3.5f;   // full locks per second for digital steering
  float returnSpeed = 5.f;   // back to centre per second when released
  // Holding brake below this forward speed (km/h) drives backwards.
  float reverseBelow = 3.f;

  void Awake() override;
  void Start() override;
  void FixedUpdate();

 private:
  Ref<VehicleController> car_;
  DriveAssist assist_;  // from the settings, read at the start
  float steer_ = 0;
};

}  // namespace sr
