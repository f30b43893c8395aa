#pragma once
// Switches an animation on when something enters its trigger (a barrier arm lifting, a flag
// rising as the car passes). Nothing switches it off again.
#include "cameras/PoseAnimation.h"
#include "platform/Component.h"

namespace sr {

class TriggerMentionForanimation : public Component {
 public:
  Ref<PoseAnimation> objGame;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace sr
