#pragma once
// Finish of the checkpoint race: the player's car reaching it wins the race.
#include "platform/Component.h"

namespace sr {

class FinishingPointTrigger : public Component {
 public:
  Ref<Component> gamemanager;  // the GameManagerFly on "GameManager"

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace sr
