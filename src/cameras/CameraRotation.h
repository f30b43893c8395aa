#pragma once
// Keeps its object on a target's position (a light or helper camera riding with the car).
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class CameraRotation : public Component {
 public:
  Ref<SceneObject> target;
  void LateUpdate();
};

}  // namespace sr
