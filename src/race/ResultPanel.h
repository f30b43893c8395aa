#pragma once
// On a result panel (stage clear, fail): while the panel is up, the race's driving controls,
// rewind, boost, pause, clock and countdown figures stay hidden, so nothing live shows through
// it or can be pressed behind it.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class ResultPanel : public Component {
 public:
  std::vector<Ref<SceneObject>> gameobjecthide;

  void OnEnable() override;
  // Every frame too: the countdown may still be due to show some of them.
  void Update();

 private:
  void HideAll();
};

}  // namespace sr
