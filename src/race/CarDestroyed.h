#pragma once
// On the player's car: a blast hazard wrecks it, leaving a wreck and an explosion in its place,
// and the checkpoint race is lost two seconds later.
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Template.h"

namespace sr {

class CarDestroyed : public Component {
 public:
  static constexpr float kLossDelay = 2;

  Template car1;  // the wreck
  Template explosion;
  Ref<Component> gamemanager;  // the GameManagerFly on "GameManager"
  Ref<AudioSource> sound;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void CalltheFinishing();
};

}  // namespace sr
