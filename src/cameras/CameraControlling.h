#pragma once
// One-finger pan of the main camera: the world point first touched stays under the finger.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class CameraControlling : public Component {
 public:
  void Update();
  // Where a ray from the main camera through the screen point first meets a collider, as x
  // and y; (0, 0) when it meets nothing.
  Vec2 getWorldPoint(Vec2 screenPoint) const;

 private:
  Vec2 worldStartPoint{0, 0};
};

}  // namespace sr
