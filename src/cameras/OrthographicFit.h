#pragma once
// Sizes the orthographic camera on the same object so a region of halfWidth by halfHeight world
// units fits the view whatever the screen's shape: a portrait phone sees the whole island too.
// It sizes the view when it comes on and when the screen's shape changes; a zoom in between
// keeps its size.
#include "platform/Camera.h"
#include "platform/Component.h"

namespace sr {

class OrthographicFit : public Component {
 public:
  float halfWidth = 10;
  float halfHeight = 5;
  void OnEnable() override;
  void LateUpdate();

 private:
  void Fit();
  float fittedAspect_ = 0;
};

}  // namespace sr
