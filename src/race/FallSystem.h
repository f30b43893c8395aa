#pragma once
// A fall zone below the track: the player's car dropping into it loses the rival race.
#include "platform/Component.h"

namespace sr {

class FallSystem : public Component {
 public:
  Ref<Component> gamemanager;  // the GameManager on "GameManager"

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  void Restart();
};

}  // namespace sr
