#pragma once
// Moves a player object between lanes from the swipes a Swipe reports.
#include "cameras/Swipe.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class SwipeTest : public Component {
 public:
  Ref<Swipe> swipeControls;
  Ref<SceneObject> player;
  float speed = 10;  // world units per lane

  void Update();
  Vec3 desired() const { return desiredPosition; }

 private:
  Vec3 desiredPosition{0, 0, 0};
  long long seenFrame_ = -1;
};

}  // namespace sr
