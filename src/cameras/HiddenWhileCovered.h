#pragma once
// Hides its children while any of its covers is shown: a backdrop under an opaque full-screen
// panel, or under another view that clears the whole screen, is then neither drawn nor run.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class HiddenWhileCovered : public Component {
 public:
  std::vector<Ref<SceneObject>> covers;
  // Keeps the children hidden through the first frame too: at start-up that frame is the one
  // the player waits for, and a backdrop one frame late goes unseen.
  bool fromSecondFrame = false;
  // Late, so a panel a button opened this frame already hides the backdrop from this frame's
  // drawing.
  void LateUpdate();
  bool covered() const;

 private:
  bool firstFrame_ = true;
};

}  // namespace sr
