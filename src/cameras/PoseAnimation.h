#pragma once
// A simple authored motion of its object: from its starting pose towards an offset and turn,
// once or back and forth, while the component is enabled. Scenes use it for moving platforms,
// swinging arms and raised flags.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class PoseAnimation : public Component {
 public:
  Vec3 offset{0, 0, 0};      // world units, in the parent's axes
  Vec3 turn{0, 0, 0};        // Euler degrees added at the far end
  float duration = 1;        // seconds from start to the far end
  bool pingPong = false;     // back and forth for ever; otherwise stop at the far end
  bool autoStart = true;     // false: waits, switched off, until something switches it on

  void Awake() override;
  void FixedUpdate();
  float phase() const { return phase_; }

 private:
  Vec3 startPosition_;
  Quat startRotation_;
  float elapsed_ = 0;
  float phase_ = 0;  // 0 at the start pose, 1 at the far end
};

}  // namespace sr
