#pragma once
// The on-screen boost button: ready at every recovery mark counted from the race start, shown
// by its colour and an effect, and spent by a click that boosts the player's car.
#include "mechanics/BoostForCar.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class BoostButtonForCar : public Component {
 public:
  Ref<Image> boostbutton;
  Color boostcolor{1, 1, 1, 1};
  Ref<BoostForCar> carboost;
  float millisecond = 0;  // tenths of a second, despite the name
  float recovertime = 3;
  bool recovermood = false;
  Ref<SceneObject> boostparticle;

  void Start() override;
  void Update();

  void BoostButton();
  void SetinititialReference();

 private:
  void ShowReady(bool ready);
};

}  // namespace sr
