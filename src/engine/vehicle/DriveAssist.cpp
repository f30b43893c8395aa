#include "platform/DriveAssist.h"

#include <algorithm>
#include <cmath>

#include "platform/ProgressStore.h"
#include "platform/RoadBuilder.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {

void DriveAssist::LoadSettings() {
  autoAccelerate = ProgressStore::GetInt(kAutoAccelerateKey) == 1;
  steeringAssist = ProgressStore::GetInt(kSteeringAssistKey) == 1;
}

float DriveAssist::Pull(float offsetRight, float driftRight) {
  float beyond = std::max(0.f, std::fabs(offsetRight) - kFreeBand);
  // Against the sideways motion too, not the offset alone: a spring by itself, with a driver
  // who reacts late, swings the car from side to side into the barriers.
  float pull = -std::copysign(0.08f * beyond, offsetRight) - 0.1f * driftRight;
  // A quarter lock at most: the driver can always steer against it.
  return Clamp(pull, -0.25f, 0.25f);
}

// The road the car is on: the active one whose centre line passes nearest.
void DriveAssist::FindRoad(Vec3 p) {
  float best = 1e30f;
  road_ = nullptr;
  for (RoadBuilder* r : Scenes::FindComponents<RoadBuilder>()) {
    float d = r->DistanceAlong(p);
    float off = Length(r->PointAt(d) - p);
    if (off < best) {
      best = off;
      road_ = r;
      along_ = d;
    }
  }
}

DriveAssist::Controls DriveAssist::Apply(Controls c, Vec3 p) {
  if (autoAccelerate && c.brake == 0) c.throttle = 1;
  if (!steeringAssist) return c;
  sinceSteered_ = std::fabs(c.steer) > 0.02f ? 0.f : sinceSteered_ + Time::fixedDeltaTime();
  // After a teleport (a rewind, a put-back) the road is looked for afresh.
  bool jumped = !road_ || Distance(p, last_) > 10.f;
  if (jumped) FindRoad(p);
  last_ = p;
  RoadBuilder* r = road_.get();
  if (!r) return c;
  along_ = r->DistanceAlong(p, along_, 60);
  float offset = r->OffsetFromCentre(p, along_).x;
  float drift = jumped ? 0.f : (offset - offset_) / Time::fixedDeltaTime();
  offset_ = offset;
  if (sinceSteered_ <= kHandsOffAfter) c.steer += Pull(offset, drift);
  return c;
}

}  // namespace sr
