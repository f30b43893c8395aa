#pragma once
// A moving platform: the player's car rides along while it is inside the trigger.
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class TriggerMoveScriptObstacle : public Component {
 public:
  Ref<SceneObject> Theplayer;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Playeraccess();
  bool carrying() const { return carrying_; }

 private:
  bool IsPlayerBody(Collider& other) const;
  bool carrying_ = false;
};

}  // namespace sr
