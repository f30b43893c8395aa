#pragma once
// "WRONG WAY": shown while the player's car has been driving against its course for a while,
// gone as soon as it turns back, and never once the race is over.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace sr {

class CourseProgress;

class WrongWayNotice : public Component {
 public:
  Ref<SceneObject> notice;     // the notice shown
  Ref<Component> gamemanager;  // the race controller
  float after = 2;             // s against the course before it shows

  void Start() override;
  void Update();

 private:
  Ref<CourseProgress> course_;  // the one the active stage drives on, found when it wakes
  Ref<SceneObject> car_;
};

}  // namespace sr
