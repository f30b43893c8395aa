#include "race/CourseProgress.h"

#include <cmath>

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/RoadBuilder.h"
#include "platform/RoadPlacer.h"
#include "platform/Rigidbody.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "shared/PlayerCar.h"

namespace sr {

namespace {
constexpr const char* kRivalTag = "Enemy";
constexpr float kTrackWindow = 60;  // m searched either side of the last place, step by step
constexpr float kBelow = 4;         // m under the surface that is off the course
}  // namespace

SR_REGISTER_COMPONENT(CourseProgress) {
  r.Field("road", &CourseProgress::road);
  r.Field("reach", &CourseProgress::reach);
  r.Field("margin", &CourseProgress::margin);
  r.Field("slack", &CourseProgress::slack);
  r.Field("movingAt", &CourseProgress::movingAt);
}

void CourseProgress::Awake() {
  if (!road)
    if (RoadBuilder* r = object().GetComponent<RoadBuilder>()) road = r;
}

CourseProgress* CourseProgress::Of(const SceneObject& trigger) {
  RoadPlacer* placer = trigger.GetComponent<RoadPlacer>();
  RoadBuilder* r = placer ? placer->road.get() : nullptr;
  return r ? r->object().GetComponent<CourseProgress>() : nullptr;
}

bool CourseProgress::Admits(const SceneObject& trigger, const Collider& other) {
  CourseProgress* course = Of(trigger);
  return !course || !course->isActiveAndEnabled() || course->Reached(other.object(), trigger);
}

// The player's car appears when its start point wakes; rivals are in the scene from the start.
void CourseProgress::Seek() {
  if (!rivalsSought_) {
    rivalsSought_ = true;
    for (SceneObject* rival : Scenes::FindAllWithTag(kRivalTag)) runners_.emplace_back().car = rival;
  }
  if (!playerFound_)
    if (SceneObject* car = Scenes::Find(kPlayerCarName)) {
      playerFound_ = true;
      runners_.emplace_back().car = car;
    }
}

void CourseProgress::FixedUpdate() {
  if (!road) return;
  Seek();
  for (Runner& r : runners_) Follow(r);
}

bool CourseProgress::OnCourse(Vec3 p, float along) const {
  const RoadBuilder& r = *road.get();
  const Vec2 off = r.OffsetFromCentre(p, along);
  const float edge = r.HalfDrivableWidth(along) + r.vergeWidth + margin;
  if (std::fabs(off.x) > edge || off.y < -kBelow) return false;
  // Beyond an end of an open road the nearest centre point stops at that end.
  if (r.isClosed() || (along > 0.5f && along < r.length() - 0.5f)) return true;
  const float pastEnd = Dot(p - r.PointAt(along), r.SampleAt(along).forward);
  return std::fabs(pastEnd) <= margin + 2.f;
}

float CourseProgress::FromStart(const Runner& r, float along) const {
  const RoadBuilder& rd = *road.get();
  float d = along - r.start;
  if (rd.isClosed() && d < 0) d += rd.length();
  return d;
}

void CourseProgress::Follow(Runner& r) {
  SceneObject* car = r.car.get();
  if (!car || !car->activeInHierarchy()) return;
  const RoadBuilder& rd = *road.get();
  const Vec3 p = car->transform().position();
  if (!r.seen) {
    r.seen = true;
    r.start = r.along = rd.DistanceAlong(p);
    return;
  }
  float along = rd.DistanceAlong(p, r.along, kTrackWindow);
  bool on = OnCourse(p, along);
  if (!on) {  // a jump (a rewind, a put-back) or off the course: looked for afresh
    along = rd.DistanceAlong(p);
    on = OnCourse(p, along);
  }
  float moved = along - r.along;
  if (rd.isClosed()) {  // across the seam of a loop
    const float half = rd.length() * 0.5f;
    if (moved > half) moved -= rd.length();
    else if (moved < -half) moved += rd.length();
  }
  r.along = along;
  if (!on) return;
  const float d = FromStart(r, along);
  if (d > r.frontier && d <= r.frontier + reach) r.frontier = d;
  // A rewind carries the car back along its own path: that is not driving the wrong way.
  if (const Rigidbody* body = car->GetComponent<Rigidbody>(); body && body->isKinematic) {
    r.wrongWay = 0;
    return;
  }
  const float speed = moved / Time::fixedDeltaTime();
  if (speed < -movingAt) r.wrongWay += Time::fixedDeltaTime();
  else if (speed > movingAt) r.wrongWay = 0;
}

const CourseProgress::Runner* CourseProgress::Find(const SceneObject& car) const {
  for (const Runner& r : runners_)
    for (const SceneObject* o = &car; o; o = o->parent())
      if (r.car.get() == o) return &r;
  return nullptr;
}

bool CourseProgress::Reached(const SceneObject& car, const SceneObject& trigger) const {
  const Runner* r = Find(car);
  if (!r || !road) return false;
  const float at = FromStart(*r, road->DistanceAlong(trigger.transform().position()));
  return r->frontier >= at - slack;
}

float CourseProgress::Driven(const SceneObject& car) const {
  const Runner* r = Find(car);
  return r ? r->frontier : 0;
}

float CourseProgress::WrongWaySeconds(const SceneObject& car) const {
  const Runner* r = Find(car);
  return r ? r->wrongWay : 0;
}

}  // namespace sr
