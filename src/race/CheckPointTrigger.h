#pragma once
// A checkpoint of the checkpoint course: the player's car passing it adds bonus seconds to the
// race clock, pays a small money bonus, flashes the bonus panel and lets the next one come on.
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class TriggerEnaDis;

class CheckPointTrigger : public Component {
 public:
  static constexpr int kMoneyBonus = 50;

  Ref<Component> timeout;      // the TimeOUt clock on "GameManager"
  Ref<Component> gamemanager;  // the race controller on "GameManager"
  Ref<SceneObject> ThisGameobject;
  Ref<TriggerEnaDis> triggerenable;
  Ref<SceneObject> RewardPanel;
  int timesec = 20;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  void Rewardacccess();

 private:
  void AddClockSeconds();
};

}  // namespace sr
