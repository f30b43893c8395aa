#pragma once
// On the race camera: the faster the player's car, the wider the view and the thicker the speed
// lines, so 180 km/h looks faster than 90 and a boost's surge shows.
#include <string>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Particles.h"
#include "platform/SceneObject.h"

namespace sr {

class SpeedFeel : public Component {
 public:
  std::string targetName = "car1(Clone)";
  Ref<ParticleEmitter> speedLines;  // its emission grows with speed
  float fromKmh = 60;               // below this, nothing changes
  float toKmh = 220;                // at and above this, the full effect
  float widenDegrees = 10;          // added to the camera's own field of view
  float linesAtTop = 2.5f;          // speed-line emission, times the preset's, at toKmh

  void Start() override;
  void LateUpdate();
  // 0 at fromKmh and below, 1 at toKmh and above.
  float Share(float kmh) const;

 private:
  Ref<Camera> camera_;
  Ref<SceneObject> car_;
  float baseFov_ = 60;
  float share_ = 0;  // smoothed
};

}  // namespace sr
