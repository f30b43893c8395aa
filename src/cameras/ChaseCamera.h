#pragma once
// The race view: sits behind and above the player's car and swings after it smoothly, so bends
// read clearly and contact does not shake the picture.
#include <string>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class ChaseCamera : public Component {
 public:
  std::string targetName = "car1(Clone)";
  Ref<SceneObject> target;  // set in the scene, or found by targetName
  float distance = 8.5f;
  float height = 3.2f;
  float lookHeight = 1.2f;
  float positionSharpness = 6;  // 1/s
  float rotationSharpness = 8;

  void LateUpdate();

 private:
  SceneObject* Target();
  bool placed_ = false;
};

}  // namespace sr
