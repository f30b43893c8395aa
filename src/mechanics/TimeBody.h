#pragma once
// Rewind recorder on the player's car: one pose snapshot per physics step into a bounded
// history, played back newest first while a rewind is held.
#include <deque>

#include "mechanics/PointInTime.h"
#include "platform/Component.h"
#include "platform/Rigidbody.h"

namespace sr {

class TimeBody : public Component {
 public:
  // Set to 1, holding E rewinds without spending one of the race's rewinds.
  static constexpr const char* kFreeRewindSetting = "STAGERUSH_DEV_FREE_REWIND";

  bool isRewinding = false;
  float recordTime = 5;
  std::deque<PointInTime> pointsInTime;  // index 0 is the newest
  Ref<Rigidbody> rb;

  void Start() override;
  void Update();
  void FixedUpdate();

  void StartRewind();
  void StopRewind();

  // Snapshots kept beyond the newest one for the current record time and physics step.
  int HistorySteps() const;

 private:
  void Record();
  void Rewind();

  bool freeRewindKey_ = false;
};

}  // namespace sr
