#pragma once
// Pinch zoom of the orthographic camera on the same object, kept between sizes 5 and 20. The
// mouse wheel zooms too, for desktops.
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class ZoomInZoomOut : public Component {
 public:
  static constexpr float kMinSize = 5, kMaxSize = 20;
  void Start() override;
  void Update();

 private:
  Ref<Camera> mainCamera;
  float zoomModifierSpeed = 0.5f;
  Vec2 firstTouchPrevPos, secondTouchPrevPos;
  float touchesPrevPosDifference = 0, touchesCurPosDifference = 0;
  float zoomModifier = 0;
};

}  // namespace sr
