#pragma once
// A waypoint of the rival race: the first car through moves the race position's shared target
// on; the waypoint then rests for 45 s so the cars behind do not move it again.
#include "platform/Component.h"

namespace sr {

class WaypointTrigger : public Component {
 public:
  static constexpr float kRestSeconds = 45;

  void OnTriggerEnter(Collider& other) override;

  void TrigMention();
  bool resting() const { return trig; }

 private:
  bool trig = false;
};

}  // namespace sr
