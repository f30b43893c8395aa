#include "mechanics/TimeBody.h"

#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "shared/DeveloperSetting.h"

namespace sr {

namespace {
// A record time typed by hand into a car's setup must not overflow the step count or eat
// memory: a million steps is far beyond any rewind anyone would hold.
constexpr float kMostSteps = 1e6f;
}  // namespace

void TimeBody::Start() {
  if (Rigidbody* body = object().GetComponent<Rigidbody>()) rb = body;
  // Rewinds are counted and sold for gold: a free one on a key is a developer's tool only.
  freeRewindKey_ = DeveloperSetting(kFreeRewindSetting);
}

void TimeBody::Update() {
  if (!freeRewindKey_) return;
  if (Input::GetKeyDown(Key::E)) StartRewind();
  if (Input::GetKeyUp(Key::E)) StopRewind();
}

void TimeBody::FixedUpdate() {
  if (isRewinding) Rewind();
  else Record();
}

int TimeBody::HistorySteps() const {
  float step = Time::fixedDeltaTime();
  float r = step > 0 ? std::nearbyint(recordTime / step) : 0.f;  // halves to even
  if (!(r >= 0)) return 0;
  return static_cast<int>(r < kMostSteps ? r : kMostSteps);
}

// Dropping one snapshot per new one would hold the history at its old length for good after
// the record time is shortened; dropping a second one lets it shrink a step at a time.
void TimeBody::Record() {
  const size_t kept = static_cast<size_t>(HistorySteps());
  if (pointsInTime.size() > kept) pointsInTime.pop_back();
  if (pointsInTime.size() > kept) pointsInTime.pop_back();
  pointsInTime.emplace_front(transform().position(), transform().rotation());
}

void TimeBody::Rewind() {
  if (pointsInTime.empty()) {
    StopRewind();
    return;
  }
  const PointInTime& p = pointsInTime.front();
  transform().SetPosition(p.position);
  transform().SetRotation(p.rotation);
  pointsInTime.pop_front();
}

void TimeBody::StartRewind() {
  isRewinding = true;
  if (Rigidbody* body = rb.get()) body->SetKinematic(true);
}

void TimeBody::StopRewind() {
  isRewinding = false;
  if (Rigidbody* body = rb.get()) body->SetKinematic(false);
}

SR_REGISTER_COMPONENT(TimeBody) {
  r.Field("isRewinding", &TimeBody::isRewinding);
  r.Field("recordTime", &TimeBody::recordTime);
  r.Field("rb", &TimeBody::rb);
  r.Method("StartRewind", &TimeBody::StartRewind);
  r.Method("StopRewind", &TimeBody::StopRewind);
}

}  // namespace sr
