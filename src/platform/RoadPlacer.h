#pragma once
// Puts its object on a road by distance along it when created: start points, checkpoints,
// finish areas, props. A BoxCollider on the object can be stretched across the road.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sr {

class RoadBuilder;

class RoadPlacer : public Component {
 public:
  Ref<RoadBuilder> road;     // empty: the nearest RoadBuilder among the parents, else the scene's
  float distance = 0;        // m from the road's start; negative counts back from the end
  float lateral = 0;         // m to the right of the centre line
  float height = 0;          // m above the road surface
  float yaw = 0;             // degrees added to the road's heading
  bool alignToRoad = true;   // take the road's heading (and banking)
  bool fitWidth = false;     // size a BoxCollider here to span the road and verges

  void Awake() override;
  void Place();

 private:
  RoadBuilder* FindRoad() const;
};

}  // namespace sr
