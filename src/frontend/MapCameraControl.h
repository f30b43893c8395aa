#pragma once
// The map camera's pan over the ground plane: W/S/A/D keys within the arrows' bounds, and one
// step per call for the on-screen arrows, which keep to the map's bounds themselves.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class MapCameraControl : public Component {
 public:
  float panspeed = 20;  // world units per second

  void Start() override;
  void Update();

  void upbuttonFix();
  void downbuttonFix();
  void rightbuttonFix();
  void leftbuttonFix();

 private:
  void Step(float dx, float dz);

  Vec3 tracked;
};

}  // namespace sr
