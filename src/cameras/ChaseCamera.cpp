#include "cameras/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Rigidbody.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {

SceneObject* ChaseCamera::Target() {
  if (!target && !targetName.empty()) target = Scenes::Find(targetName);
  return target.get();
}

bool ChaseCamera::Teleported(SceneObject& car) {
  Vec3 at = car.transform().position();
  bool held = false;
  if (auto* rb = car.GetComponent<Rigidbody>()) held = rb->isKinematic;
  // placed_ also guards the first call, when lastCar_ holds no earlier position to measure from.
  bool jumped = placed_ && Distance(at, lastCar_) > teleportDistance;
  bool released = wasHeld_ && !held;
  wasHeld_ = held;
  lastCar_ = at;
  return jumped || released;
}

void ChaseCamera::LateUpdate() {
  SceneObject* t = Target();
  if (!t) return;
  if (Teleported(*t)) placed_ = false;
  Transform& car = t->transform();
  Vec3 forward = car.forward();
  forward.y = 0;
  forward = Length(forward) > 1e-3f ? Normalize(forward) : Vec3{0, 0, 1};
  const float up = Screen::height() > Screen::width() ? portraitHeight : height;
  Vec3 wanted = car.position() - forward * distance + Vec3{0, up, 0};
  Vec3 look = car.position() + Vec3{0, lookHeight, 0};
  Transform& me = transform();
  // Unscaled time: the view keeps settling while the game is paused.
  float dt = Time::unscaledDeltaTime();
  // While the car is being rewound it runs backwards along its own path: a lagging view would be
  // run over and pushed onto the roof, so it rides fixed behind the car until the rewind ends.
  const bool follow = placed_ && !wasHeld_;
  float kp = follow ? 1 - std::exp(-positionSharpness * dt) : 1;
  float kr = follow ? 1 - std::exp(-rotationSharpness * dt) : 1;
  placed_ = true;
  Vec3 p = Lerp(me.position(), wanted, kp);
  // Lagging behind a car that drives backwards would put the view inside the body: hold it off.
  Vec3 away = p - car.position();
  if (Length(away) < minDistance) {
    Vec3 dir = Length(away) > 0.5f ? Normalize(away) : Normalize(wanted - car.position());
    p = car.position() + dir * minDistance;
    p.y = std::max(p.y, car.position().y + up * 0.5f);
  }
  me.SetPosition(p);
  Quat aim = Quat::LookRotation(look - me.position());
  me.SetRotation(Slerp(me.rotation(), aim, kr));
}

SR_REGISTER_COMPONENT(ChaseCamera) {
  r.Field("targetName", &ChaseCamera::targetName);
  r.Field("target", &ChaseCamera::target);
  r.Field("distance", &ChaseCamera::distance);
  r.Field("height", &ChaseCamera::height);
  r.Field("portraitHeight", &ChaseCamera::portraitHeight);
  r.Field("lookHeight", &ChaseCamera::lookHeight);
  r.Field("positionSharpness", &ChaseCamera::positionSharpness);
  r.Field("rotationSharpness", &ChaseCamera::rotationSharpness);
  r.Field("minDistance", &ChaseCamera::minDistance);
  r.Field("teleportDistance", &ChaseCamera::teleportDistance);
}

}  // namespace sr
