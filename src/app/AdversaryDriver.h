#pragma once
// Drivers that try to win a race without racing it, for the verifiers to prove the rules hold:
// reversing from the start, never touching the car, holding the throttle without steering,
// steering into a barrier and holding it there, and heading straight for the finish across
// whatever open ground lies between (stopping where a barrier bars the way), and a player who
// never touches the controls with auto gas and the steering assist switched on (the player's
// own driver does the driving then, through the assists, as in a real race).
// Like the player model they drive through the car's own inputs, nothing else.
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sr {

class RoadBuilder;
class SceneObject;
class VehicleController;

class AdversaryDriver : public Component {
 public:
  enum class Kind { Reverse, Parked, GasOnly, HugBarrier, CutAcross, HandsOff };
  // The names --driver takes, in the order the verifiers list them.
  static const std::vector<std::string>& Names();
  static std::optional<Kind> Parse(const std::string& name);

  Kind kind = Kind::Parked;
  Ref<RoadBuilder> route;
  Ref<SceneObject> finish;  // where CutAcross heads for

  void Start() override;
  void FixedUpdate();
  void OnCollisionEnter(const Collision& collision) override;

 private:
  float SteerTowards(VehicleController& car, Vec3 aim) const;

  Ref<VehicleController> car_;
  bool blocked_ = false;  // CutAcross met a barrier on its line
};

}  // namespace sr
