#pragma once
// Pointer, touch and keyboard delivery to the UI of the active scene. Each finger (the mouse
// is one too) that goes down on a widget belongs to that widget until it lifts: buttons get
// pointer-down at once, pointer-up on lifting and a click when lifted inside; sliders follow
// the finger. Presses on UI never reach the game. Tab and Shift+Tab move a keyboard focus,
// Enter activates it; a button's own keys press it directly. Input scripts' click, press, release and slide act on objects by path.
#include <vector>

#include "engine/input/InputState.h"
#include "engine/runtime/Subsystem.h"
#include "engine/ui/UiLayout.h"
#include "platform/Ref.h"

namespace sr {

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(InputState& input = InputState::Get()) : input_(input) {}

  void PollInput() override;        // lays out, then decides which presses the UI takes
  void DeliverUiEvents() override;  // runs the bindings of what was pressed
  void BeforeSceneUnload() override;

  // Rebuilds the layout from the active scene at the current screen size.
  void Layout();
  const UiLayout& layout() const { return layout_; }

  Component* focused() const { return focus_.get(); }
  bool focusVisible() const { return focusVisible_; }  // shown once the keyboard moved it
  bool wantsTextInput() const;

 private:
  enum class Act { Down, Up, Click, Slide, Focus, EndEdit };
  struct Pending {
    Act act;
    Ref<Component> target;
    float value = 0;
  };
  struct Capture {
    int finger;
    Ref<Component> widget;
  };
  struct Hold {
    Ref<Button> button;
    int count;
  };
  struct KeyHold {
    Key key;
    Ref<Button> button;
  };

  void RouteTouch(const TouchRecord& t);
  void Began(const TouchRecord& t);
  void Ended(const TouchRecord& t, Capture& c);
  float SliderValueAt(const Slider& s, Vec2 p) const;
  void Run(const Pending& p);
  void HoldDown(Button& b);
  void HoldUp(Button& b);
  void FullPress(Button& b);
  void SetFocus(Component* c, bool fromKeyboard);
  void EndEdit();
  void RunScriptActions();
  void RunScriptAction(const UiAction& a);
  void Keyboard();
  void KeyButtons();
  Button* ButtonForKey(Key k);
  void MoveFocus(int step);

  InputState& input_;
  UiLayout layout_;
  std::vector<Capture> captures_;
  std::vector<Hold> holds_;
  std::vector<KeyHold> keyHolds_;
  std::vector<Ref<Button>> badKeysReported_;
  std::vector<Pending> pending_;
  Ref<Component> focus_;
  bool focusVisible_ = false;
};

}  // namespace sr
