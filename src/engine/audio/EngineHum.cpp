#include "engine/audio/EngineHum.h"

#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace sr {

void EngineHum::Start() {
  car_ = object().GetComponent<VehicleController>();
  for (AudioSource* s : object().GetComponents<AudioSource>())
    if (s->clip == "engine") sound_ = s;
}

float EngineHum::PitchFor(float share, float throttle) const {
  share = Clamp01(share);
  int n = gears > 0 ? gears : 1;
  // Within each gear the revs rise, then drop back a little at the change.
  float g = share * n;
  float inGear = g >= n ? 1.f : g - std::floor(g);
  float revs = 0.55f * share + 0.45f * inGear;
  return idlePitch + (topPitch - idlePitch) * revs + 0.08f * Clamp01(throttle);
}

void EngineHum::Update() {
  VehicleController* car = car_.get();
  AudioSource* s = sound_.get();
  if (!car || !s) return;
  float share = car->maxspeed > 1 ? car->CurrentSpeed() / car->maxspeed : 0;
  float target = PitchFor(share, std::fabs(car->throttleInput()));
  // Smoothed, so a bump or a gear change does not make the note jump.
  float k = 1 - std::exp(-10.f * Time::unscaledDeltaTime());
  pitch_ += (target - pitch_) * k;
  s->pitch = pitch_;
}

SR_REGISTER_COMPONENT(EngineHum) {
  r.Field("idlePitch", &EngineHum::idlePitch);
  r.Field("topPitch", &EngineHum::topPitch);
  r.Field("gears", &EngineHum::gears);
}

}  // namespace sr
