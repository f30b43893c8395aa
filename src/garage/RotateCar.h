#pragma once
// Turntable: spins its object about its own vertical axis.
#include "platform/Component.h"

namespace sr {

class RotateCar : public Component {
 public:
  int speed = 0;  // degrees per second

  void Update();
};

}  // namespace sr
