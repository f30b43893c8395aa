#pragma once
// Retained UI widgets. A UI object is a scene object with a RectTransform on the 1280x720
// reference canvas (scaled to the window) under an object carrying a Canvas. The engine draws
// and hit-tests them; game code sets their values and binds their events in scene files.
#include <string>
#include <vector>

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

  // Where the UI system laid this rectangle out last, in canvas pixels (reference pixels of
  // the stretched canvas, y down). Zero before the first layout.
  Vec2 rectMin() const { return rectMin_; }
  Vec2 rectMax() const { return rectMax_; }
  Vec2 rectCenter() const { return (rectMin_ + rectMax_) * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= rectMin_.x && p.x <= rectMax_.x && p.y >= rectMin_.y && p.y <= rectMax_.y;
  }
  void SetLaidOutRect(Vec2 mn, Vec2 mx) { rectMin_ = mn; rectMax_ = mx; }

 private:
  Vec2 rectMin_, rectMax_;
};

// The rectangle an object takes instead of its RectTransform's on a portrait screen (a canvas
// taller than wide), so a tall phone gets a layout of its own rather than the landscape one
// squeezed: controls go where thumbs reach, rows become columns.
class PortraitRect : public Component {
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
  // While shown, pointers, keys and the focus go to this canvas alone and the game sees no
  // input at all (an ad over the screen).
  bool modal = false;
  // Laid out on the whole screen, over the strips ScreenInsets reserves (the ad layer).
  bool ignoreInsets = false;
};

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};  // the tint
  float cornerRadius = 12;
  std::string sprite;       // optional named procedural picture ("circle", "wheel", "arrow", ...)
  Color color2{0, 0, 0, 0}; // gradient bottom colour when alpha > 0
  float rotation = 0;       // degrees clockwise about the rectangle's centre
  float fillAmount = 1;     // 0..1 of the width drawn from the left (bars, timers)
  bool raycastTarget = true;  // blocks pointers to what lies below, as a modal panel must
  void SetColor(Color c) { color = c; }
  void SetFillAmount(float f) { fillAmount = Clamp01(f); }
};

class TextLabel : public Component {
 public:
  std::string text;
  float fontSize = 28;
  Color color{1, 1, 1, 1};
  int alignment = 1;  // 0 left, 1 centre, 2 right
  int verticalAlignment = 1;  // 0 top, 1 middle, 2 bottom
  bool bold = false;
  bool shadow = true;  // a soft drop shadow keeps white text readable over the 3D view
  bool wrap = true;    // break long texts at spaces to fit the rectangle's width
  void SetText(std::string t) { text = std::move(t); }
};

class Button : public Component {
 public:
  Event onClick;
  Event onPointerDown;
  Event onPointerUp;
  // A click on the button while it is greyed: it does nothing, but may say why (a locked stage).
  Event onRefused;
  bool interactable = true;  // false: shown greyed, takes no input ("selectable" off)
  Color color{0.18f, 0.45f, 0.9f, 1};
  Color pressedColor{0.1f, 0.3f, 0.7f, 1};
  float cornerRadius = 16;
  // Keys that press it while it is shown, by the names input scripts use ("Escape", "P",
  // "Space"); gamepad buttons arrive as keys too. Down is pointer-down, up is pointer-up and a
  // click. When several shown buttons list a key, the topmost takes it.
  std::vector<std::string> keys;
  bool pressed() const { return pressed_; }
  // While pressed: where the finger or mouse holding it is, in canvas pixels.
  Vec2 pointerPosition() const { return pointerPosition_; }

  // Presses as the UI system delivers them; tests and the bot press buttons the same way.
  void Click() {
    if (interactable) onClick.Invoke();
    else onRefused.Invoke();
  }
  void PointerDown() { if (interactable) { pressed_ = true; onPointerDown.Invoke(); } }
  void PointerUp() { if (pressed_) { pressed_ = false; onPointerUp.Invoke(); } }

 private:
  friend struct EngineAccess;
  bool pressed_ = false;
  Vec2 pointerPosition_;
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
  // Typing, for the engine's UI system: characterLimit counts UTF-8 characters.
  void AppendText(const std::string& utf8);
  void Backspace();

 private:
  bool focused_ = false;
};

// A read-only bar: loading progress, fuel, boost charge.
class ProgressBar : public Component {
 public:
  float value = 0;  // 0..1
  Color fillColor{0.98f, 0.72f, 0.1f, 1};
  Color backColor{0.08f, 0.09f, 0.12f, 0.85f};
  float cornerRadius = 10;
  void SetValue(float v) { value = Clamp01(v); }
};

}  // namespace sr
