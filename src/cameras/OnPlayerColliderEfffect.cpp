#include "cameras/OnPlayerColliderEfffect.h"

#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {

namespace {
constexpr const char* kPolice = "Police";
constexpr const char* kEnemy = "EnemyCar";
constexpr const char* kRival = "Enemy";  // the rival race's own tag for the same cars
}  // namespace

void OnPlayerColliderEfffect::Start() {
  if (!cameraFx && !cameraFxPath.empty()) cameraFx = Scenes::Find(cameraFxPath);
  if (SceneObject* fx = cameraFx.get()) fx->SetActive(false);
}

void OnPlayerColliderEfffect::OnTriggerEnter(Collider& other) {
  if (other.object().CompareTag(kPolice)) SlowDown(1);
}

void OnPlayerColliderEfffect::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider) return;
  SceneObject& o = collision.collider->object();
  SceneObject& body = collision.object();
  if (o.CompareTag(kPolice) || body.CompareTag(kPolice)) SlowDown(1);
  else if (o.CompareTag(kEnemy) || body.CompareTag(kEnemy) || body.CompareTag(kRival)) SlowDown(0.5f);
}

void OnPlayerColliderEfffect::SlowDown(float seconds) {
  if (!active_) {
    // Whatever speed the game ran at comes back, not a hard-coded 1.
    restoreTo_ = Time::timeScale();
    active_ = true;
  }
  Time::SetTimeScale(kSlowScale);
  if (SceneObject* fx = cameraFx.get()) fx->SetActive(true);
  Invoke("ResetCameraAng", &OnPlayerColliderEfffect::ResetCameraAng, seconds);
}

void OnPlayerColliderEfffect::ResetCameraAng() {
  if (!active_) return;  // a later reset after the first one ended the effect
  active_ = false;
  // A pause or a race end in between set its own speed: leave that alone.
  if (Time::timeScale() == kSlowScale) Time::SetTimeScale(restoreTo_);
  if (SceneObject* fx = cameraFx.get()) fx->SetActive(false);
}

void OnPlayerColliderEfffect::OnDestroy() {
  // A car removed mid-effect must not leave the game at half speed.
  if (active_ && Time::timeScale() == kSlowScale) Time::SetTimeScale(restoreTo_);
  active_ = false;
}

SR_REGISTER_COMPONENT(OnPlayerColliderEfffect) {
  r.Field("cameraFx", &OnPlayerColliderEfffect::cameraFx);
  r.Field("cameraFxPath", &OnPlayerColliderEfffect::cameraFxPath);
  r.Method("ResetCameraAng", &OnPlayerColliderEfffect::ResetCameraAng);
}

}  // namespace sr
