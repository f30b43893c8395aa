#pragma once
// Finish line of the rival race: the first car across decides it. An opponent first is a loss,
// the player first a win; whoever comes later is ignored.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class WinningTrigger : public Component {
 public:
  Ref<SceneObject> positionfirstimage;
  Ref<SceneObject> lossmatchimage;
  Ref<SceneObject> MainCameraacc;
  Ref<SceneObject> FinishingCamera;
  std::vector<Ref<SceneObject>> Finishingparticle;
  Ref<Component> gameManager;  // the rival race's GameManager

  void OnTriggerEnter(Collider& other) override;

  void particleEffect();
  bool over() const { return isover; }

 private:
  void ShowFinish(bool won);

  bool isover = false;
};

}  // namespace sr
