#pragma once
// The vehicle package's global settings. Engine state, not scene state: it outlives scene
// changes, like the time scale.

namespace sr {

class VehicleSettings {
 public:
  enum ControlStyle { TouchButtons, Tilt, SteeringWheel };

  static ControlStyle controlStyle() { return style_; }
  static void SetControlStyle(ControlStyle style) { style_ = style; }

 private:
  static inline ControlStyle style_ = TouchButtons;
};

}  // namespace sr
