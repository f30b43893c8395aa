#include "mechanics/SpeedWarp.h"

#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {

namespace {
constexpr double kSettleSeconds = 3;  // no streaks while the countdown holds the car
}  // namespace

void SpeedWarp::Start() {
  if (SceneObject* canvas = Scenes::Find("DriveCanvas"))
    if (DashboardSpeed* d = canvas->GetComponentInChildren<DashboardSpeed>(true)) inputs = d;
  followFrom_ = Time::timeExact() + kSettleSeconds;
}

// From 3 s on every frame applies the current reading: what one 3-second wait per frame adds up to.
void SpeedWarp::Update() {
  if (Time::timeExact() >= followFrom_) ApplySpeed();
}

void SpeedWarp::ApplySpeed() {
  DashboardSpeed* d = inputs.get();
  if (!d) return;
  speed = d->kmh();
  bool fast = speed >= particlesetSpeed;
  for (const Ref<SceneObject>& p : particleWarp)
    if (SceneObject* o = p.get()) o->SetActive(fast);
}

SR_REGISTER_COMPONENT(SpeedWarp) {
  r.Field("inputs", &SpeedWarp::inputs);
  r.Field("particleWarp", &SpeedWarp::particleWarp);
  r.Field("speed", &SpeedWarp::speed);
  r.Field("particlesetSpeed", &SpeedWarp::particlesetSpeed);
}

}  // namespace sr
