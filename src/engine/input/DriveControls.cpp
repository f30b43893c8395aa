#include "platform/DriveControls.h"

#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"
#include "platform/VehicleSettings.h"

namespace sr {
namespace {

constexpr float kDegrees = 180.f / 3.14159265358979f;

// A button that is not set counts as released, so a layout may leave some out.
bool Held(const Ref<Button>& b) { return b && b->pressed(); }

// Moves by at most step and stops at the target, so it cannot overshoot and swing around it.
float Toward(float v, float target, float step) {
  if (v < target) return std::fmin(v + step, target);
  return std::fmax(v - step, target);
}

Image* WheelImage(SceneObject& o) {
  if (auto* im = o.GetComponent<Image>()) return im;
  return o.GetComponentInChildren<Image>();
}

}  // namespace

int DriveControls::activeStyle() const {
  // A style from 1 to 3 set on the component wins; any other value follows the player's setting,
  // with buttons as the default.
  if (style >= 1 && style <= 3) return style;
  switch (VehicleSettings::controlStyle()) {
    case VehicleSettings::Tilt: return 2;
    case VehicleSettings::SteeringWheel: return 3;
    default: return 1;
  }
}

void DriveControls::ShowStyle(int s) {
  if (SceneObject* o = steerButtons.get()) o->SetActive(s == 1);
  if (SceneObject* o = wheelGroup.get()) o->SetActive(s == 3);
  shownStyle_ = s;
  wheelAngle_ = 0;
  grabbing_ = false;
}

// An arrow is a key under the thumb: full lock while held, as the arrow keys give. The car's own
// steering eases both alike, so a second ramp here only made the buttons the slower way to turn.
float DriveControls::SteerFromButtons() const {
  return (Held(rightButton) ? 1.f : 0.f) - (Held(leftButton) ? 1.f : 0.f);
}

float DriveControls::SteerFromTilt() const {
  float x = Input::acceleration().x;
  // The dead zone is subtracted, not just tested, so steering grows from zero at its edge. With a
  // dead zone of 0.05 and a sensitivity of 2, a tilt of -0.25 steers -0.4.
  float mag = std::fabs(x) - tiltDeadZone;
  if (mag <= 0) return 0;
  return Clamp(std::copysign(mag * tiltSensitivity, x), -1, 1);
}

float DriveControls::SteerFromWheel(float dt) {
  Button* b = wheel.get();
  // Also guards the division by wheelMaxAngle at the end.
  if (!b || wheelMaxAngle <= 0) return 0;
  auto* rect = b->object().GetComponent<RectTransform>();
  Vec2 c = rect ? rect->rectCenter() : Vec2{};
  Vec2 d = b->pointerPosition() - c;
  float radius = rect ? (rect->rectMax().x - rect->rectMin().x) * 0.5f : 100;
  bool usable = std::hypot(d.x, d.y) > radius * 0.12f;  // near the hub the angle is noise
  if (b->pressed() && usable) {
    float angle = std::atan2(d.y, d.x) * kDegrees;  // clockwise on screen, as the wheel turns
    if (!grabbing_) {
      grabbing_ = true;
      // Remembers the offset between finger and wheel, so grabbing the rim anywhere does not make
      // the wheel jump.
      grabAngle_ = angle - wheelAngle_;
    }
    // The finger's angle wraps at 180 degrees; the remainder takes the short way round. Moving
    // from 179 to -179 gives 2, not -358, so the wheel can be turned past half a turn up to its
    // stop.
    float delta = std::remainder(angle - grabAngle_ - wheelAngle_, 360.f);
    wheelAngle_ = Clamp(wheelAngle_ + delta, -wheelMaxAngle, wheelMaxAngle);
    // Re-anchor at the stop, so turning back moves the wheel at once.
    grabAngle_ = angle - wheelAngle_;
  } else if (!b->pressed()) {
    // Only a release lets the wheel spring back. A finger held near the hub reaches neither
    // branch, and the wheel keeps its angle.
    grabbing_ = false;
    wheelAngle_ = Toward(wheelAngle_, 0, wheelReturnSpeed * dt);
  }
  if (Image* im = WheelImage(b->object())) im->rotation = wheelAngle_;
  return wheelAngle_ / wheelMaxAngle;
}

void DriveControls::Update() {
  int s = activeStyle();
  if (s != shownStyle_) ShowStyle(s);
  float dt = Time::unscaledDeltaTime();
  float steer = s == 1 ? SteerFromButtons() : s == 2 ? SteerFromTilt() : SteerFromWheel(dt);
  OnScreenDriveState& out = OnScreenDrive();
  out.steer = Clamp(steer, -1, 1);
  out.throttle = Held(gasButton) ? 1.f : 0.f;
  out.brake = Held(brakeButton) ? 1.f : 0.f;
  bool steering = s == 1 ? Held(leftButton) || Held(rightButton) : s == 2 ? steer != 0 : grabbing_;
  out.active = steering || out.throttle > 0 || out.brake > 0;
}

void DriveControls::OnDisable() {
  OnScreenDrive() = OnScreenDriveState{};
  // No style has the value -1, so the next Update shows the controls again and resets the
  // steering.
  shownStyle_ = -1;
}

SR_REGISTER_COMPONENT(DriveControls) {
  r.Field("style", &DriveControls::style);
  r.Field("leftButton", &DriveControls::leftButton);
  r.Field("rightButton", &DriveControls::rightButton);
  r.Field("gasButton", &DriveControls::gasButton);
  r.Field("brakeButton", &DriveControls::brakeButton);
  r.Field("wheel", &DriveControls::wheel);
  r.Field("steerButtons", &DriveControls::steerButtons);
  r.Field("wheelGroup", &DriveControls::wheelGroup);
  r.Field("tiltSensitivity", &DriveControls::tiltSensitivity);
  r.Field("tiltDeadZone", &DriveControls::tiltDeadZone);
  r.Field("wheelMaxAngle", &DriveControls::wheelMaxAngle);
  r.Field("wheelReturnSpeed", &DriveControls::wheelReturnSpeed);
}

}  // namespace sr
