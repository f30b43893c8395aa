/*
 * Turns the car's speed into a share from 0 to 1, eases it over time, and uses it to widen the
 * camera's view and thicken the speed lines. Without a car or vehicle the target is 0, so both
 * ease back to rest.
 */
#include "cameras/SpeedFeel.h"

#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/VehicleController.h"

namespace sr {

SR_REGISTER_COMPONENT(SpeedFeel) {
  r.Field("targetName", &SpeedFeel::targetName);
  r.Field("speedLines", &SpeedFeel::speedLines);
  r.Field("fromKmh", &SpeedFeel::fromKmh);
  r.Field("toKmh", &SpeedFeel::toKmh);
  r.Field("widenDegrees", &SpeedFeel::widenDegrees);
  r.Field("linesAtTop", &SpeedFeel::linesAtTop);
}

void SpeedFeel::Start() {
  if (Camera* c = object().GetComponent<Camera>()) {
    camera_ = c;
    baseFov_ = c->fieldOfView;
  }
}

float SpeedFeel::Share(float kmh) const {
  // An empty or reversed range gives 0, which also avoids dividing by zero.
  return toKmh > fromKmh ? Clamp01((kmh - fromKmh) / (toKmh - fromKmh)) : 0.f;
}

void SpeedFeel::LateUpdate() {
  if (!car_) car_ = Scenes::Find(targetName);
  VehicleController* vc = car_ ? car_->GetComponent<VehicleController>() : nullptr;
  float target = vc ? Share(vc->CurrentSpeed()) : 0.f;
  // Eased, so a bump or a teleport does not make the view breathe.
  share_ += (target - share_) * (1 - std::exp(-3.f * Time::unscaledDeltaTime()));
  // Built from the angle saved in Start, so the widening never accumulates.
  if (Camera* c = camera_.get()) c->fieldOfView = baseFov_ + widenDegrees * share_;
  if (ParticleEmitter* p = speedLines.get()) p->rateScale = 0.4f + (linesAtTop - 0.4f) * share_;
}

}  // namespace sr
