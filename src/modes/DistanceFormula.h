#pragma once
// The rival race's distance-left display ("845 Mtr"): the route is measured once from its route
// points, and each distance marker the player passes takes one segment off.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class DistanceFormula : public Component {
 public:
  // The most recently created display; markers and the finish line reach it through this.
  static inline Ref<DistanceFormula> instance;

  std::vector<Ref<SceneObject>> distancepoints;
  float distance = 0;
  float Totaldistance = 0;
  float carcoverdistance = 0;
  Ref<TextLabel> leftdistance;
  int trigger = -1;

  void Awake() override;
  void Start() override { DistanceMeasure(); }

  void DistanceMeasure();
  void CountTrigger();
  void CarCoverDistance();
  void DisplayGame();
  void OverallDistance(float added);

 private:
  // Length of the segment from route point i to i + 1; 0 where the scene left a point unset.
  float SegmentLength(size_t i) const;
  void ShowMetres(float metres);
};

}  // namespace sr
