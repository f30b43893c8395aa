#pragma once
// The countdown's intro view: a slow half-circle around the player's car on the grid, looking
// at it, until the countdown switches to the race camera.
#include "platform/Component.h"

namespace sr {

class IntroOrbit : public Component {
 public:
  float radius = 9;
  float height = 3.5f;
  float degreesPerSecond = 30;
  float startAngle = 140;  // degrees from straight behind, so the car is first seen from ahead

  void LateUpdate();

 private:
  float elapsed_ = 0;
};

}  // namespace sr
