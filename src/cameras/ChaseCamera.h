#pragma once
// The race view: sits behind and above the player's car and swings after it smoothly, so bends
// read clearly and contact does not shake the picture. It keeps out of the car's body, rides
// fixed behind the car while a rewind runs it backwards, and cuts straight behind it when the
// car is put somewhere (a put-back).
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
  // On an upright screen the view rises and looks down more steeply: the tall picture fills with
  // road ahead rather than sky.
  float portraitHeight = 5.2f;
  float lookHeight = 1.2f;
  float positionSharpness = 6;  // 1/s
  float rotationSharpness = 8;

  // Never nearer the car's centre than this, even when the car comes backwards at it (a rewind).
  float minDistance = 5;
  // A car that moves further than this in one frame was put somewhere: the view cuts to it.
  float teleportDistance = 12;

  void LateUpdate();

 private:
  SceneObject* Target();
  bool Teleported(SceneObject& car);
  bool placed_ = false;
  bool wasHeld_ = false;  // the car's body was kinematic (rewinding) last frame
  Vec3 lastCar_;
};

}  // namespace sr
