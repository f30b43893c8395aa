#pragma once
// Orbit camera around the car on show, turned by a one-finger drag (the mouse counts as one
// finger). The pitch is clamped, the yaw runs free.
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class GarageTouchRotation : public Component {
 public:
  Ref<SceneObject> target;  // the point orbited; unset: the camera stays where it is
  float distance = 10;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float minx = 0;
  // Degrees of input per pixel-second of drag. At 1 a whole-screen swipe turns the car by
  // about twenty degrees, so the showroom raises it.
  float dragSpeed = 1;
  // World units that must fit across the view (0: off). On a phone held upright the view is
  // narrow, and the camera backs off beyond distance until the whole car shows.
  float fitWidth = 0;

  void Start() override;
  void LateUpdate();

  static float ClampAngle(float angle, float min, float max);

  float orbitDistance() const;
  float yaw() const { return x; }
  float pitch() const { return y; }

 private:
  float x = 0;
  float y = 0;
};

}  // namespace sr
