#pragma once
// Turns its object (a showroom or map rig) a fixed step for every frame the pointer drags.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class RollCamera : public Component {
 public:
  void Update();

 private:
  Vec3 ViewportPointer() const;
  Vec3 prevMousePosition{0, 0, 0};
};

}  // namespace sr
