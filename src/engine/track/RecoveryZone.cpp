/*
 * Watches one car on each physics step and sets it back on the road once it has been off for
 * catchAfter seconds without a break. FixedUpdate finds the car, Outside judges its position and
 * PutBack moves it to a point behind lastInside_, the last distance along the road where it was
 * still inside. along_ carries the tracked distance from step to step; a negative value means it
 * is unknown.
 */
#include "platform/RecoveryZone.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/RoadBuilder.h"
#include "platform/Rigidbody.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/VehicleController.h"

namespace sr {

SR_REGISTER_COMPONENT(RecoveryZone) {
  r.Field("road", &RecoveryZone::road);
  r.Field("targetName", &RecoveryZone::targetName);
  r.Field("catchAfter", &RecoveryZone::catchAfter);
  r.Field("margin", &RecoveryZone::margin);
  r.Field("below", &RecoveryZone::below);
  r.Field("backDistance", &RecoveryZone::backDistance);
}

void RecoveryZone::Awake() {
  if (!road)
    if (RoadBuilder* r = object().GetComponent<RoadBuilder>()) road = r;
}

bool RecoveryZone::Outside(SceneObject& car, float& along) {
  RoadBuilder& r = *road.get();
  Vec3 p = car.transform().position();
  // Tracked within a window while it drives; searched afresh after a jump (rewind, put-back).
  along = along_ >= 0 ? r.DistanceAlong(p, along_, 60) : r.DistanceAlong(p);
  Vec3 centre = r.PointAt(along);
  float edge = r.HalfDrivableWidth(along) + r.vergeWidth + margin;
  // A tracked car that seems too far out may just have left the window, so the whole road is
  // searched before it counts as outside.
  if (along_ >= 0 && Distance(centre, p) > edge) {
    along = r.DistanceAlong(p);
    centre = r.PointAt(along);
    edge = r.HalfDrivableWidth(along) + r.vergeWidth + margin;
  }
  along_ = along;
  Vec2 off = r.OffsetFromCentre(p, along);
  // Off an end of an open road the centre point stops at the end: count the distance past it.
  float pastEnd = Dot(p - centre, r.SampleAt(along).forward);
  bool atEnd = !r.isClosed() && (along <= 0.5f || along >= r.length() - 0.5f) && std::fabs(pastEnd) > margin + 2.f;
  return std::fabs(off.x) > edge || off.y < -below || atEnd;
}

void RecoveryZone::PutBack(SceneObject& car) {
  RoadBuilder& r = *road.get();
  // A closed road wraps past the start: lastInside_ 5, backDistance 12 and length 1000 give 993.
  // An open one stops at 0.
  float d = std::max(0.f, lastInside_ - backDistance);
  if (r.isClosed() && lastInside_ - backDistance < 0) d = lastInside_ - backDistance + r.length();
  RoadSample s = r.SampleAt(d);
  Vec3 at = s.position + s.up * 0.9f;
  Quat facing = Quat::LookRotation(s.forward, s.up);
  if (auto* vc = car.GetComponent<VehicleController>()) vc->ResetPose(at, facing);
  else if (auto* rb = car.GetComponent<Rigidbody>()) rb->ResetPose(at, facing);
  else car.transform().SetPositionAndRotation(at, facing);
  along_ = d;
  // Another fall before the car has been inside again therefore goes back a further backDistance.
  lastInside_ = d;
  outside_ = 0;
  ++putBacks_;
  Log::Write("car put back on the road");
}

void RecoveryZone::FixedUpdate() {
  if (!road) return;
  if (!car_) car_ = Scenes::Find(targetName);
  SceneObject* car = car_.get();
  if (!car || !car->activeInHierarchy()) return;
  // A rewinding car is placed by its recorder, not by physics: leave it be.
  if (auto* rb = car->GetComponent<Rigidbody>(); rb && rb->isKinematic) {
    outside_ = 0;
    // The tracked distance is stale after a rewind, so the next check searches the whole road.
    along_ = -1;
    return;
  }
  float along = 0;
  if (!Outside(*car, along)) {
    lastInside_ = along;
    outside_ = 0;
    return;
  }
  outside_ += Time::fixedDeltaTime();
  if (outside_ >= catchAfter) PutBack(*car);
}

}  // namespace sr
