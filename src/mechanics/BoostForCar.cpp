#include "mechanics/BoostForCar.h"

#include "mechanics/ContactTags.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

namespace {
constexpr float kDefaultMaxSpeed = 220;  // km/h, what every car gets while no speed key is set
constexpr float kBoostSeconds = 3;
}  // namespace

void BoostForCar::Start() {
  if (VehicleController* vc = object().GetComponentInParent<VehicleController>()) boost = vc;
  // Rivals keep the top speed their setup gives them.
  if (!object().CompareTag("Player")) return;
  CarSpeedDetail();
}

void BoostForCar::CarSpeedDetail() {
  int car = ProgressStore::GetInt(kPlayerCarSelection);
  if (car < 1 || car > kCarCount) return;
  VehicleController* vc = boost.get();
  if (!vc) return;
  vc->maxspeed = static_cast<float>(ProgressStore::GetInt(CarSpeedKey(car)));
  DefaultSpeed();
}

void BoostForCar::DefaultSpeed() {
  VehicleController* vc = boost.get();
  if (!vc || vc->maxspeed != 0) return;
  Log::Write("car speed analysis");
  vc->maxspeed = kDefaultMaxSpeed;
}

void BoostForCar::OnTriggerEnter(Collider& other) {
  if (CarrierTagged(other, "BoostObject")) BoostConfigure();
}

// A second boost while one runs only restarts the clock: saving the raised maximum as the
// speed to return to would leave the car boosted for good.
void BoostForCar::BoostConfigure() {
  ShowParticles(true);
  if (boosting_) {
    CancelInvoke("BoostStop");
  } else {
    boosting_ = true;
    if (VehicleController* vc = boost.get()) {
      speed = vc->maxspeed;
      vc->maxspeed += boostspeed;
    }
  }
  Invoke("BoostStop", &BoostForCar::BoostStop, kBoostSeconds);
}

// Only a running boost has a saved speed worth restoring.
void BoostForCar::BoostStop() {
  if (!boosting_) return;
  boosting_ = false;
  CancelInvoke("BoostStop");
  if (VehicleController* vc = boost.get()) vc->maxspeed = speed;
  ShowParticles(false);
}

void BoostForCar::ShowParticles(bool on) {
  for (const Ref<SceneObject>& p : BoostParticle)
    if (SceneObject* o = p.get()) o->SetActive(on);
}

SR_REGISTER_COMPONENT(BoostForCar) {
  r.Field("BoostParticle", &BoostForCar::BoostParticle);
  r.Field("boost", &BoostForCar::boost);
  r.Field("boostspeed", &BoostForCar::boostspeed);
  r.Field("speed", &BoostForCar::speed);
  r.Method("BoostConfigure", &BoostForCar::BoostConfigure);
  r.Method("BoostStop", &BoostForCar::BoostStop);
  r.Method("CarSpeedDetail", &BoostForCar::CarSpeedDetail);
  r.Method("DefaultSpeed", &BoostForCar::DefaultSpeed);
}

}  // namespace sr
