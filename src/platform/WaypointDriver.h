#pragma once
// Follows a route at race pace: rival cars and the test bot. Steers by pure pursuit towards a
// point ahead on the route, slows for bends and crests it sees coming, and gets itself going
// again after contact (reverses out when stuck, is put back on the road when off it or upside
// down).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/RoadPath.h"

namespace sr {

class RoadBuilder;
class VehicleController;

class WaypointDriver : public Component {
 public:
  Ref<RoadBuilder> route;        // the road to follow
  std::vector<Vec3> points;      // used when route is empty: world points in driving order
  bool loop = true;              // points form a closed circuit
  float paceKmh = 140;           // cruising speed where the road allows
  float lookahead = 8;           // m, at low speed
  float lookaheadTime = 0.45f;   // s of travel added to the lookahead
  float lane = 0;                // m to the right of the centre line
  float cornerGrip = 0;          // m/s^2 of sideways grip to plan with; 0: from the car's tyres
  float brakingDecel = 6;        // m/s^2 to plan braking with
  bool recover = true;

  void Start() override;
  void FixedUpdate();

  // Distance along the route in the current lap, the laps completed and the whole progress.
  float distanceAlong() const { return along_; }
  int lap() const { return lap_; }
  float progress() const;
  float routeLength() const;
  // Sideways distance from the centre line (m, + right) at the last step.
  float lateralOffset() const { return lateral_; }
  int recoveries() const { return recoveries_; }

 private:
  bool BindRoute();
  const RoadPath* Path() const;
  RoadSample SampleAt(float d) const;
  void Track(Vec3 position);
  void BuildSpeedProfile();
  float ProfileAt(float d) const;
  float TargetSpeed(float speedMs);
  float SteerTowards(Vec3 target) const;
  bool Recover(float steer, bool wantsToGo);
  void PutBackOnRoad();
  float Grip() const;

  Ref<VehicleController> car_;
  RoadPath ownPath_;
  bool bound_ = false;
  float along_ = 0;
  Vec3 tracked_;  // where the car was at the last step
  int lap_ = 0;
  float lateral_ = 0;
  std::vector<float> profile_;  // highest speed (m/s) at each sample of the route
  float profileKey_[3] = {-1, -1, -1};
  float stuckTime_ = 0, reverseTime_ = 0, offRoadTime_ = 0, upsideDownTime_ = 0;
  int recoveries_ = 0;
};

}  // namespace sr
