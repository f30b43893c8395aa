#include "cameras/PoseAnimation.h"

#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sr {

void PoseAnimation::Awake() {
  startPosition_ = transform().localPosition();
  startRotation_ = transform().localRotation();
  if (!autoStart) SetEnabled(false);
}

// On the physics step, so a platform and the car riding it move in the same clock.
void PoseAnimation::FixedUpdate() {
  if (!(duration > 0)) return;
  elapsed_ += Time::fixedDeltaTime();
  float t = elapsed_ / duration;
  if (pingPong) {
    float k = std::fmod(t, 2.f);
    t = k > 1 ? 2 - k : k;
  } else if (t > 1) {
    t = 1;
  }
  // Eased at both ends so a rider is not jolted at the turn-around.
  phase_ = t * t * (3 - 2 * t);
  transform().SetLocalPosition(startPosition_ + offset * phase_);
  transform().SetLocalRotation(startRotation_ * Quat::Euler(turn * phase_));
}

SR_REGISTER_COMPONENT(PoseAnimation) {
  r.Field("offset", &PoseAnimation::offset);
  r.Field("turn", &PoseAnimation::turn);
  r.Field("duration", &PoseAnimation::duration);
  r.Field("pingPong", &PoseAnimation::pingPong);
  r.Field("autoStart", &PoseAnimation::autoStart);
}

}  // namespace sr
