#pragma once
// An on-screen arrow of the map: pans the camera while held, within the map's bounds.
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class MapCameraControl;

enum class pressbutton { UP = 0, DOWN = 1, RIGHT = 2, LEFT = 3 };

class CameraMoveMapSect : public Component {
 public:
  // The map's bounds. The test comes before the step, so the camera may pass one by a step.
  static constexpr float kTop = 90, kBottom = 50, kRight = 800, kLeft = 485;

  int pressbuttonsection = 0;  // a pressbutton
  Ref<MapCameraControl> mapp;
  Ref<SceneObject> cameratrans;
  bool pressing = false;

  void Update();
  void OnDisable() override;

  void OnPointerDown();
  void OnPointerUp();
  void Press(int pressed);  // the press notification: nonzero is held
};

}  // namespace sr
