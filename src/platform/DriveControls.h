#pragma once
// The on-screen driving controls of a race, one of three mobile styles: touch buttons (left,
// right, gas, brake), tilt (steer by tilting the device; gas and brake stay on screen) or a
// steering wheel dragged round by a finger. Each frame it shows the parts of the chosen style
// and writes OnScreenDrive(), which the player's car reads next to the keyboard and gamepad.
// OnScreenDrive().active is set while a control is touched, or while the device is tilted past
// the dead zone in the tilt style.
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class DriveControls : public Component {
 public:
  // 1 touch buttons, 2 tilt, 3 steering wheel; 0 follows VehicleSettings::controlStyle().
  int style = 0;
  Ref<Button> leftButton, rightButton, gasButton, brakeButton;
  Ref<Button> wheel;            // the wheel's grab area; its Image turns with the steer
  Ref<SceneObject> steerButtons;  // shown for style 1
  Ref<SceneObject> wheelGroup;    // shown for style 3
  float tiltSensitivity = 2.2f;   // steer per g of sideways tilt
  float tiltDeadZone = 0.05f;
  float wheelMaxAngle = 135;      // degrees of wheel turn for full lock
  float wheelReturnSpeed = 360;   // degrees per second back to centre once let go

  int activeStyle() const;
  float wheelAngle() const { return wheelAngle_; }

  void OnDisable() override;
  void Update();

 private:
  void ShowStyle(int s);
  float SteerFromButtons() const;
  float SteerFromTilt() const;
  float SteerFromWheel(float dt);

  float wheelAngle_ = 0;
  float grabAngle_ = 0;  // pointer angle at grab, minus the wheel angle then
  bool grabbing_ = false;
  int shownStyle_ = -1;
};

}  // namespace sr
