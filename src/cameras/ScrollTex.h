#pragma once
// Scrolls the texture of its object's mesh at a steady rate: flowing water, a moving belt.
#include "platform/Component.h"

namespace sr {

class ScrollTex : public Component {
 public:
  float scrollx = 0.5f;  // texture repeats per second along u
  float scrolly = 0.5f;  // and along v
  void Update();
};

}  // namespace sr
