#pragma once
// Notices the player's car being wrecked (it breaks into its wreck and is gone, or a blast hides
// it) and, a moment later, raises onWrecked, which a chapter scene binds to its controller's
// LossTheGame: a stage with a wrecked car is lost at once instead of waiting out the clock. It
// also puts the reason on the fail panel, so a wreck never reads as a clock run out.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class PlayerWreck : public Component {
 public:
  std::string carName = "car1(Clone)";
  float delay = 1;                // s of game time from the wreck to onWrecked
  Ref<TextLabel> reasonLabel;     // the fail panel's title
  std::string reasonText = "WRECKED";
  Ref<TextLabel> noteLabel;       // the line below it
  std::string noteText = "you hit a hazard";
  // The race controller: a car put away after a win (a celebration) is no wreck.
  Ref<Component> gamemanager;
  Event onWrecked;

  void Update();
  void Wrecked();

 private:
  Ref<SceneObject> car_;
  bool seen_ = false, fired_ = false;
};

}  // namespace sr
