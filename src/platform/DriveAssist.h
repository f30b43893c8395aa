#pragma once
// The assists of the control page, between a driver's hands and the car's pedals and wheel:
// the throttle held while the brake is off, and a gentle pull back towards the centre line of
// the road the car is on once it drifts from it, steadying its drift from side to side. It
// helps a driver who steers, never one who doesn't: with the wheel let go for longer than
// kHandsOffAfter it pulls no more, so the car cannot drive a course by itself. The
// player's own driver and the player model both drive through it, so what the verifier
// measures is what a player gets.
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sr {

class RoadBuilder;

class DriveAssist {
 public:
  static constexpr const char* kAutoAccelerateKey = "AutoAccelerate";
  static constexpr const char* kSteeringAssistKey = "SteeringAssist";
  // m either side of the centre with no pull back (a drift is still steadied there)
  static constexpr float kFreeBand = 0.75f;
  // s without any steering input after which the pull stops
  static constexpr float kHandsOffAfter = 1.0f;

  bool autoAccelerate = false;
  bool steeringAssist = false;

  // Both from their settings keys (1: on).
  void LoadSettings();

  struct Controls {
    float steer, throttle, brake;  // as SetInput takes them; steer not yet clamped
  };
  // The controls the car gets for the driver's, with the car at carPosition.
  Controls Apply(Controls driver, Vec3 carPosition);

  // Steer added for a car offsetRight metres right of the centre line, moving driftRight m/s
  // further right.
  static float Pull(float offsetRight, float driftRight);

 private:
  void FindRoad(Vec3 carPosition);
  Ref<RoadBuilder> road_;
  float along_ = -1;
  Vec3 last_;
  float offset_ = 0;  // at the last step
  float sinceSteered_ = 1e9f;  // s of game time since the driver last steered
};

}  // namespace sr
