#pragma once
// Spins its object about its own z axis at a steady rate (windmill blades, signs, a sky dome).
#include "platform/Component.h"

namespace sr {

class CubeMapRotation : public Component {
 public:
  int speed = 0;  // degrees per second
  void Update();
};

}  // namespace sr
