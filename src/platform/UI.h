#pragma once
// Retained UI widgets. A UI object is a scene object with a RectTransform on the 1280x720
// reference canvas (scaled to the window) under an object carrying a Canvas. The engine draws
// and hit-tests them; game code sets their values and binds their events in scene files.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace sr {

// Anchored rectangle: anchors are fractions of the parent rectangle (0,0 top-left, 1,1
// bottom-right); offsets are reference pixels added to the anchored corners.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 offsetMin{-50, -50};
  Vec2 offsetMax{50, 50};
};

// Root of a UI tree. Higher sortOrder draws on top and gets pointer input first.
class Canvas : public Component {
 public:
  int sortOrder = 0;
};

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};  // the tint
  float cornerRadius = 12;
  std::string sprite;       // optional named procedural picture ("circle", "wheel", "arrow", ...)
  Color color2{0, 0, 0, 0}; // gradient bottom colour when alpha > 0
  void SetColor(Color c) { color = c; }
};

class TextLabel : public Component {
 public:
  std::string text;
  float fontSize = 28;
  Color color{1, 1, 1, 1};
  int alignment = 1;  // 0 left, 1 centre, 2 right
  bool bold = false;
  void SetText(std::string t) { text = std::move(t); }
};

class Button : public Component {
 public:
  Event onClick;
  Event onPointerDown;
  Event onPointerUp;
  bool interactable = true;  // false: shown greyed, takes no input ("selectable" off)
  Color color{0.18f, 0.45f, 0.9f, 1};
  Color pressedColor{0.1f, 0.3f, 0.7f, 1};
  float cornerRadius = 16;
  bool pressed() const { return pressed_; }

  // For the engine's UI system.
  void SetPressedState(bool p) { pressed_ = p; }
  void Click() { if (interactable) onClick.Invoke(); }
  void PointerDown() { if (interactable) { pressed_ = true; onPointerDown.Invoke(); } }
  void PointerUp() { if (pressed_) { pressed_ = false; onPointerUp.Invoke(); } }

 private:
  bool pressed_ = false;
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool interactable = true;
  Event onValueChanged;
  Color fillColor{0.2f, 0.8f, 0.3f, 1};
  Color backColor{0.1f, 0.1f, 0.12f, 0.8f};
  void SetValue(float v) {
    v = v < minValue ? minValue : (v > maxValue ? maxValue : v);
    if (v != value) { value = v; onValueChanged.Invoke(); }
  }
  float normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
};

class InputField : public Component {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 24;
  float fontSize = 28;
  Event onEndEdit;
  bool focused() const { return focused_; }
  void SetText(std::string t) { text = std::move(t); }
  void SetFocused(bool f) { focused_ = f; }

 private:
  bool focused_ = false;
};

}  // namespace sr
