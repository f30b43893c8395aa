#pragma once
// The garage's paged car browser: one car panel on show, a left and a right arrow, no wrap.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class CarSelection : public Component {
 public:
  static constexpr int kLastPage = 9;  // the arrows expect ten pages

  std::vector<Ref<SceneObject>> carPanel;
  Ref<SceneObject> leftButton;
  Ref<SceneObject> rightButton;
  std::vector<Ref<SceneObject>> carButton;  // hidden when the browser starts
  static inline int carPanelNo = 0;         // one page index for every browser

  void Start() override;
  void RightButton();
  void LeftButtonFunction();
  void HideShowCars(int showCar);

 private:
  void ShowArrows();
};

}  // namespace sr
