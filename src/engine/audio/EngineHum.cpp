#include "engine/audio/EngineHum.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace sr {

void EngineHum::Start() {
  car_ = object().GetComponent<VehicleController>();
  for (AudioSource* s : object().GetComponents<AudioSource>())
    if (s->clip == "engine") sound_ = s;
  if (AudioSource* s = sound_.get()) baseVolume_ = s->volume;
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
  float share = topSpeed > 1 ? car->CurrentSpeed() / topSpeed : 0;
  float throttle = Clamp01(std::fabs(car->throttleInput()));
  float target = PitchFor(share, throttle);
  // Smoothed, so a bump or a gear change does not make the note jump.
  float k = 1 - std::exp(-10.f * Time::unscaledDeltaTime());
  pitch_ += (target - pitch_) * k;
  s->pitch = pitch_;
  // Louder on the throttle, and a little with the revs.
  float loud = idleVolume + (1 - idleVolume) * std::max(throttle, 0.6f * Clamp01(share));
  volume_ += (loud - volume_) * (1 - std::exp(-6.f * Time::unscaledDeltaTime()));
  // A paused race is silent: the car stands still, so its engine must not sing on.
  s->volume = Time::timeScale() > 0 ? baseVolume_ * volume_ : 0;
}

SR_REGISTER_COMPONENT(EngineHum) {
  r.Field("idlePitch", &EngineHum::idlePitch);
  r.Field("topPitch", &EngineHum::topPitch);
  r.Field("gears", &EngineHum::gears);
  r.Field("topSpeed", &EngineHum::topSpeed);
  r.Field("idleVolume", &EngineHum::idleVolume);
}

}  // namespace sr
