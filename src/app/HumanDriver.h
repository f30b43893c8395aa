#pragma once
// A stand-in for a person at the wheel, to prove each stage can be finished by one: it sees the
// road 0.2 s late, steers for a point a short way ahead along a line that wanders, with a
// shaky hand no faster than keys or a thumb can turn, holds the throttle down, and brakes only
// when a bend coming up is plainly too sharp for its speed. Seeded, so a run repeats.
// It drives through the assists the settings turn on, as the player's own driver does; with
// auto-accelerate on it never touches the throttle, only the brake.
#include <deque>
#include <random>

#include "platform/Component.h"
#include "platform/DriveAssist.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sr {

class RoadBuilder;
class VehicleController;

class HumanDriver : public Component {
 public:
  Ref<RoadBuilder> route;
  unsigned long long seed = 1;
  float reaction = 0.2f;     // s from seeing to acting
  float lookMin = 6;         // m to the point it steers for, at a crawl
  float lookTime = 0.45f;    // s of travel added to that
  float steerNoise = 0.12f;  // of full lock, the shake of its hand
  float lineWander = 1.5f;   // m either side of the centre its line drifts
  float trustedGrip = 1.0f;  // g it believes the tyres hold in a bend
  float brakeDecel = 7;      // m/s^2 it expects from the brakes
  float steerRate = 3.5f;    // full locks per second
  // Decides as ever but leaves the car alone: the web build's tests steer by its commands
  // through the page's touch and motion events.
  bool adviseOnly = false;

  struct Command {
    float steer, throttle, brake;
  };
  const Command& advice() const { return advice_; }

  void Start() override;
  void FixedUpdate();
  bool touchedThrottle() const { return touchedThrottle_; }  // ever, this run

 private:
  Command Decide(VehicleController& car);
  float SteerFor(VehicleController& car, float lateral);
  bool BendTooSharpAhead(float speed) const;
  bool Unstick(VehicleController& car, float dt);

  Ref<VehicleController> car_;
  DriveAssist assist_;
  std::mt19937_64 rng_;
  std::deque<Command> pending_;  // decided, not yet acted on
  float along_ = -1;
  Vec3 last_;
  float line_ = 0, lineTarget_ = 0, lineTimer_ = 0;
  float shake_ = 0, shakeTimer_ = 0;
  float steer_ = 0;
  float stuck_ = 0, reversing_ = 0;
  bool touchedThrottle_ = false;
  Command advice_{0, 0, 0};
};

}  // namespace sr
