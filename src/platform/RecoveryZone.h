#pragma once
// Catches the player's car when it leaves the world around a stage road (over or through a
// barrier, off an end, down below the surface) and puts it back on the road a little behind
// the last place it was on it, facing along the road and at rest. A wasted few seconds, never a
// car lost in a field until the clock runs out.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sr {

class RoadBuilder;
class SceneObject;

class RecoveryZone : public Component {
 public:
  Ref<RoadBuilder> road;                // empty: the RoadBuilder on this object
  std::string targetName = "car1(Clone)";
  float catchAfter = 0.4f;              // s outside before it is put back
  float margin = 1.5f;                  // m beyond the barriers that still counts as inside
  float below = 4.f;                    // m under the road surface that counts as fallen
  float backDistance = 6.f;             // m behind the last point on the road

  void Awake() override;
  void FixedUpdate();

  int putBacks() const { return putBacks_; }

 private:
  bool Outside(SceneObject& car, float& along);
  void PutBack(SceneObject& car);

  Ref<SceneObject> car_;
  float along_ = -1;      // where the car is along the road, tracked step by step
  float lastInside_ = 0;  // distance along the road when it was last inside
  float outside_ = 0;     // s spent outside
  int putBacks_ = 0;
};

}  // namespace sr
