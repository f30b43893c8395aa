#pragma once
// A short line at the bottom of the screen for what a press did when the screen itself does not
// show it: money paid in, a purchase, money short, a stage still locked. It fades after a few
// seconds of real time, so it also reads over a paused race. Anything may Say() a line; with no
// toast in the scene it goes to the log only.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class Toast : public Component {
 public:
  static inline Ref<Toast> instance;

  Ref<SceneObject> panel;  // shown while a line is up
  Ref<TextLabel> label;
  float seconds = 2.5f;

  static void Say(const std::string& line);
  void Show(std::string line);  // bindable: a button's own line (a locked stage's hint)
  void Awake() override;
  void Update();
  float left() const { return left_; }

 private:
  float left_ = 0;
};

}  // namespace sr
