#pragma once
// Turns its object about the vertical while the pointer drags on its collider (a showroom
// turntable or a map globe).
#include "platform/Component.h"

namespace sr {

class Paranoma : public Component {
 public:
  void Update();

 private:
  bool OverMe() const;
  float rotspeed = 20;
  bool dragging_ = false;
};

}  // namespace sr
