/*
 * Turns queued raw events into the per-frame state that the game and the UI read. BeginFrame must
 * run first to clear the last frame's edges; ApplyQueued then passes events to Apply, which
 * changes keys itself and hands mouse and finger events to ApplyPointer and ApplyTouch. The
 * "changed" lists record what has already moved this frame, and a conflicting event stays queued.
 * The primary mouse button also drives an emulated finger, and a touch captured by the UI can hide
 * that button from the game.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Log.h"

namespace sr {

InputState& InputState::Get() {
  static InputState state;
  return state;
}

void InputState::BeginFrame(float unscaledDt) {
  keyDown_.fill(false);
  keyUp_.fill(false);
  keyChanged_.fill(false);
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  buttonChanged_.fill(false);
  // Capture outlasts the release by the rest of its frame, so the game does not see the button-up
  // of a press that the UI took.
  if (mouseCaptureEnds_) mouseCaptured_ = mouseCaptureEnds_ = false;
  mouseDelta_ = {};
  wheel_ = 0;
  // Ended and canceled touches were kept until now so that readers could see their last phase;
  // dropping them also frees their finger ids.
  std::erase_if(touches_, [](const TouchRecord& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (TouchRecord& t : touches_) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
  }
  touchChanged_.clear();
  uiChanged_.clear();
  typed_.clear();
  backspaces_ = 0;
  // Both UI flags last one frame, so the UI system has to set them again after this call.
  pointerOverUi_ = false;
  gameBlocked_ = false;

  // The desktop stand-in for tilting eases like a hand would, not in one jump.
  float target = 0;
  if (keys_[Index(Key::Left)] || keys_[Index(Key::A)]) target -= 0.6f;
  if (keys_[Index(Key::Right)] || keys_[Index(Key::D)]) target += 0.6f;
  // The tilt moves at 3 units per second, so reaching 0.6 from rest takes 0.2 s. The keys read
  // here are those of the previous frame, as the queue is applied later; left and right together
  // cancel out.
  float step = 3.f * unscaledDt;
  keyboardTiltX_ += Clamp(target - keyboardTiltX_, -step, step);
}

void InputState::ApplyQueued() {
  while (!queue_.empty()) {
    // An event is removed only after it was accepted. Stopping at the first refusal keeps the
    // order: after a press and release of Space, a press of A waits behind the release.
    if (!Apply(queue_.front())) break;
    queue_.pop_front();
  }
}

// Drops state without producing up edges or canceled touches, unlike ReleaseAll. The pointer
// position is kept.
void InputState::Reset() {
  keys_.fill(false);
  buttons_.fill(false);
  touches_.clear();
  queue_.clear();
  uiActions_.clear();
  errors_.clear();
  mouseFinger_ = -1;
  mouseCaptured_ = mouseCaptureEnds_ = false;
  hasScriptTilt_ = hasSensor_ = false;
  keyboardTiltX_ = padX_ = padY_ = padBrake_ = padThrottle_ = 0;
  // Clears the edges and per-frame lists; a zero time step leaves the tilt at the 0 just set.
  BeginFrame(0);
}

// Queues releases instead of clearing the arrays, so game and UI see proper up edges and canceled
// touches. They line up behind events already queued.
void InputState::ReleaseAll() {
  for (size_t k = 0; k < kKeys; ++k)
    if (keys_[k]) {
      InputEvent e;
      e.type = InputEvent::Type::KeyUp;
      e.key = static_cast<Key>(k);
      Queue(e);
    }
  for (int b = 0; b < 3; ++b)
    if (buttons_[b]) {
      InputEvent e;
      e.type = InputEvent::Type::PointerUp;
      e.button = b;
      e.hasPosition = false;
      Queue(e);
    }
  // The emulated finger is skipped because the PointerUp queued for button 0 ends it.
  for (const TouchRecord& t : touches_)
    if (!t.fromMouse) {
      InputEvent e;
      e.type = InputEvent::Type::Touch;
      e.finger = t.touch.fingerId;
      e.phase = TouchPhase::Canceled;
      e.position = t.touch.position;
      Queue(e);
    }
}

// True means the event is done with, even if it changed nothing; false leaves it at the front of
// the queue for the next frame.
bool InputState::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: {
      size_t k = Index(e.key);
      bool down = e.type == T::KeyDown;
      // Index 0 and out-of-range keys are swallowed. So is a press of a key already held, which
      // keeps keyboard auto-repeat from raising new down edges.
      if (k == 0 || k >= kKeys || keys_[k] == down) return true;
      if (keyChanged_[k]) return false;
      keys_[k] = down;
      (down ? keyDown_ : keyUp_)[k] = true;
      if (down && e.key == Key::Backspace) ++backspaces_;
      keyChanged_[k] = true;
      return true;
    }
    case T::PointerMove:
    case T::PointerDown:
    case T::PointerUp:
      return ApplyPointer(e);
    case T::Touch:
      return ApplyTouch(e);
    case T::Tilt:
      scriptTilt_ = e.tilt;
      hasScriptTilt_ = true;
      return true;
    case T::Wheel:
      wheel_ += e.value;
      return true;
    case T::Text:
      typed_ += e.text;
      return true;
    case T::UiClick:
    case T::UiPress:
    case T::UiRelease:
    case T::UiSlide:
      // One action per object path and frame, whatever its type: a press and a release of the same
      // button reach the UI in two successive frames.
      if (std::find(uiChanged_.begin(), uiChanged_.end(), e.text) != uiChanged_.end()) return false;
      uiChanged_.push_back(e.text);
      uiActions_.push_back({e.type, e.text, e.value, e.line});
      return true;
  }
  return true;
}

bool InputState::ApplyPointer(const InputEvent& e) {
  using T = InputEvent::Type;
  Vec2 pos = e.hasPosition ? e.position : mouse_;
  if (e.type == T::PointerMove) {
    // Deltas add up, so several moves in one frame give their total.
    mouseDelta_ = mouseDelta_ + (pos - mouse_);
    mouse_ = pos;
    // Drags the emulated finger along. With no finger held mouseFinger_ is -1 and FindTouch
    // returns null. A finger already ended is left out, as ApplyTouch would refuse the move and
    // its result is not looked at here.
    if (TouchRecord* t = FindTouch(mouseFinger_); t && t->fromMouse && t->touch.phase != TouchPhase::Ended) {
      InputEvent move;
      move.type = T::Touch;
      move.finger = mouseFinger_;
      move.phase = TouchPhase::Moved;
      move.position = pos;
      ApplyTouch(move);
    }
    return true;
  }
  int b = e.button;
  if (b < 0 || b > 2) return true;
  bool down = e.type == T::PointerDown;
  if (buttons_[b] == down) return true;
  // Both refusals come before the first write, so an event that has to wait leaves nothing half
  // applied.
  if (buttonChanged_[b]) return false;
  if (b == 0 && !e.synthesizedFromTouch) {
    // The emulated finger must be free to change too, or the whole press waits.
    if (!down && mouseFinger_ >= 0) {
      auto it = std::find(touchChanged_.begin(), touchChanged_.end(), mouseFinger_);
      if (it != touchChanged_.end()) return false;
    }
  }
  mouseDelta_ = mouseDelta_ + (pos - mouse_);
  mouse_ = pos;
  buttons_[b] = down;
  (down ? buttonDown_ : buttonUp_)[b] = true;
  buttonChanged_[b] = true;
  if (b != 0) return true;
  // Only marks the end; BeginFrame lifts the capture, so mouseButtonUp still hides this release.
  if (!down && mouseCaptured_) mouseCaptureEnds_ = true;
  // A mouse copy of a real finger updates the button but makes no emulated finger, which would
  // count the same contact twice.
  if (e.synthesizedFromTouch) return true;
  InputEvent finger;
  finger.type = T::Touch;
  finger.position = pos;
  if (down) {
    // The id is unused in touches_, so Began below cannot be refused and the emulated finger
    // cannot merge with a real one.
    finger.finger = FreeFingerId();
    finger.phase = TouchPhase::Began;
    ApplyTouch(finger);
    mouseFinger_ = finger.finger;
    // ApplyTouch creates the record with fromMouse false, so it is marked afterwards.
    if (TouchRecord* t = FindTouch(mouseFinger_)) t->fromMouse = true;
  } else if (mouseFinger_ >= 0) {
    finger.finger = mouseFinger_;
    finger.phase = TouchPhase::Ended;
    ApplyTouch(finger);
    mouseFinger_ = -1;
  }
  return true;
}

bool InputState::ApplyTouch(const InputEvent& e) {
  TouchRecord* t = FindTouch(e.finger);
  bool changed = std::find(touchChanged_.begin(), touchChanged_.end(), e.finger) != touchChanged_.end();
  switch (e.phase) {
    case TouchPhase::Began:
      // A second Began for a finger that is still down is ignored.
      if (t && t->touch.phase != TouchPhase::Ended && t->touch.phase != TouchPhase::Canceled) return true;
      if (t) return false;  // the same finger lifted this frame: begin again next frame
      touches_.push_back({Touch{e.finger, e.position, {}, TouchPhase::Began}, false, false, ++touchOrder_});
      touchChanged_.push_back(e.finger);
      return true;
    case TouchPhase::Moved:
      if (!t) return true;
      // A move after the lift waits, and is dropped next frame when the record is gone.
      if (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) return false;
      t->touch.deltaPosition = t->touch.deltaPosition + (e.position - t->touch.position);
      t->touch.position = e.position;
      // A touch that began this frame stays Began, so its start is not lost; the movement still
      // shows in deltaPosition.
      if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
      return true;
    case TouchPhase::Stationary:
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t || t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) return true;
      // A finger that began this frame may not end in it, so a quick tap shows Began in one frame
      // and Ended in the next.
      if (changed) return false;
      t->touch.deltaPosition = t->touch.deltaPosition + (e.position - t->touch.position);
      t->touch.position = e.position;
      t->touch.phase = e.phase;
      touchChanged_.push_back(e.finger);
      // If button 0 is still down, its own release ends the capture in ApplyPointer instead.
      if (t->capturedByUi && mouseCaptured_ && !buttons_[0]) mouseCaptureEnds_ = true;
      return true;
  }
  return true;
}

// The pointer refers into touches_, so it must not be kept across an insertion or removal.
// Negative ids mean no finger.
TouchRecord* InputState::FindTouch(int finger) {
  if (finger < 0) return nullptr;
  for (TouchRecord& t : touches_)
    if (t.touch.fingerId == finger) return &t;
  return nullptr;
}

// Picks the lowest id not in touches_: with 0 and 2 present it returns 1. Ended touches count
// until BeginFrame drops them.
int InputState::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(touches_.begin(), touches_.end(),
                            [id](const TouchRecord& t) { return t.touch.fingerId == id; });
    if (!used) return id;
  }
}

// With raw set the caller sees button 0 even while the UI has captured it; sr::Input uses the
// default and does not.
bool InputState::mouseButton(int b, bool raw) const {
  if (b < 0 || b > 2) return false;
  if (b == 0 && mouseCaptured_ && !raw) return false;
  return buttons_[b];
}
bool InputState::mouseButtonDown(int b, bool raw) const {
  if (b < 0 || b > 2) return false;
  if (b == 0 && mouseCaptured_ && !raw) return false;
  return buttonDown_[b];
}
bool InputState::mouseButtonUp(int b, bool raw) const {
  if (b < 0 || b > 2) return false;
  if (b == 0 && mouseCaptured_ && !raw) return false;
  return buttonUp_[b];
}

void InputState::CaptureTouch(int finger) {
  TouchRecord* t = FindTouch(finger);
  if (!t) return;
  t->capturedByUi = true;
  pointerOverUi_ = true;
  // SDL copies the first finger to the mouse, so a UI press by it must not click the game.
  long long first = t->order;
  // Finds the oldest real finger still listed. With orders 4 and 7, capturing 7 leaves the mouse
  // alone, while capturing 4 takes it too.
  for (const TouchRecord& o : touches_)
    if (!o.fromMouse && o.order < first) first = o.order;
  if (t->fromMouse || first == t->order) {
    mouseCaptured_ = true;
    // Cancels an end still pending from an earlier release, or the next BeginFrame would drop the
    // new capture.
    mouseCaptureEnds_ = false;
  }
}

std::vector<Touch> InputState::gameTouches() const {
  std::vector<Touch> out;
  for (const TouchRecord& t : touches_)
    if (!t.capturedByUi) out.push_back(t.touch);
  return out;
}

// Keys and pad add up and are clamped: Right held with the stick at 0.5 gives 1, and opposite keys
// cancel. Mouse axes are not clamped; 25 pixels in a frame give 2.5. Unknown names read as 0.
float InputState::axis(std::string_view name) const {
  auto held = [this](Key a, Key b) { return keys_[Index(a)] || keys_[Index(b)] ? 1.f : 0.f; };
  if (name == "Horizontal")
    return Clamp(held(Key::Right, Key::D) - held(Key::Left, Key::A) + padX_, -1, 1);
  if (name == "Vertical") return Clamp(held(Key::Up, Key::W) - held(Key::Down, Key::S) + padY_, -1, 1);
  if (name == "Mouse X") return mouseDelta_.x / 10.f;
  if (name == "Mouse Y") return -mouseDelta_.y / 10.f;
  if (name == "Mouse ScrollWheel") return wheel_;
  // The stronger of key and trigger wins; they are not added.
  if (name == "Throttle") return std::max(held(Key::Up, Key::W), padThrottle_);
  if (name == "Brake") return std::max(held(Key::Down, Key::S), padBrake_);
  return 0;
}

// Script tilt outranks the sensor, which outranks keys and pad. Both flags stay set until Reset,
// so one tilt line holds for the following frames.
Vec3 InputState::acceleration() const {
  if (hasScriptTilt_) return scriptTilt_;
  if (hasSensor_) return sensorTilt_;
  return KeyboardTilt();
}

Vec3 InputState::KeyboardTilt() const {
  // Keys and stick each reach 0.6; together they make 1.2, clamped to 1.
  float x = Clamp(keyboardTiltX_ + padX_ * 0.6f, -1, 1);
  return {x, -0.8f, -0.6f};
}

void InputState::SetGamepad(float lx, float ly, float leftTrigger, float rightTrigger) {
  // Values under 0.15 become 0 and the rest pass unscaled, so output jumps from 0 to 0.15. The
  // results hold until the next call, as BeginFrame does not clear them.
  auto dead = [](float v) { return std::fabs(v) < 0.15f ? 0.f : v; };
  padX_ = dead(lx);
  padY_ = dead(ly);
  padBrake_ = dead(leftTrigger);
  padThrottle_ = dead(rightTrigger);
}

void InputState::ReportError(const std::string& message) {
  errors_.push_back(message);
  Log::Write(message);
}

namespace {

struct KeyNameEntry {
  Key key;
  const char* name;
};

// Order matters: KeyName returns the first entry for a key, so "Enter" must stand before its alias
// "Return".
constexpr KeyNameEntry kNames[] = {
    {Key::Up, "Up"}, {Key::Down, "Down"}, {Key::Left, "Left"}, {Key::Right, "Right"},
    {Key::Space, "Space"}, {Key::Enter, "Enter"}, {Key::Enter, "Return"}, {Key::Escape, "Escape"},
    {Key::Escape, "Esc"}, {Key::Tab, "Tab"}, {Key::Backspace, "Backspace"},
    {Key::LeftShift, "LeftShift"}, {Key::LeftShift, "Shift"}, {Key::RightShift, "RightShift"},
    {Key::LeftCtrl, "LeftCtrl"}, {Key::LeftCtrl, "Ctrl"}, {Key::RightCtrl, "RightCtrl"},
    {Key::LeftAlt, "LeftAlt"}, {Key::LeftAlt, "Alt"}, {Key::RightAlt, "RightAlt"},
};

bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts matter since tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

Key KeyFromName(std::string_view n) {
  for (const auto& e : kNames)
    if (SameName(n, e.name)) return e.key;
  // Relies on the letter keys being consecutive in Key: 'c' gives Key::A + 67 - 65, two after A.
  if (n.size() == 1 && std::isalpha(static_cast<unsigned char>(n[0])))
    return static_cast<Key>(static_cast<int>(Key::A) + std::toupper(static_cast<unsigned char>(n[0])) - 'A');
  std::string_view digits = n;
  // "Num5" is cut to "5", so both spellings go through the same digit test.
  if (n.size() == 4 && SameName(n.substr(0, 3), "Num")) digits = n.substr(3);
  if (digits.size() == 1 && std::isdigit(static_cast<unsigned char>(digits[0])))
    return static_cast<Key>(static_cast<int>(Key::Num0) + digits[0] - '0');
  // "F12" yields f = 12 and so F1 + 11. F0 and F13 fall through to Unknown; a lone "F" was already
  // taken as the letter.
  if ((n.size() == 2 || n.size() == 3) && (n[0] == 'F' || n[0] == 'f')) {
    int f = 0;
    for (char c : n.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return Key::Unknown;
      f = f * 10 + (c - '0');
    }
    if (f >= 1 && f <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + f - 1);
  }
  return Key::Unknown;
}

// The tables must follow the order of the Key enum, as they are indexed by distance from the first
// key of the range. The returned strings are static and need no freeing.
const char* KeyName(Key k) {
  static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                  "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* digits[] = {"Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9"};
  static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  int i = static_cast<int>(k);
  if (k >= Key::A && k <= Key::Z) return letters[i - static_cast<int>(Key::A)];
  if (k >= Key::Num0 && k <= Key::Num9) return digits[i - static_cast<int>(Key::Num0)];
  if (k >= Key::F1 && k <= Key::F12) return fkeys[i - static_cast<int>(Key::F1)];
  for (const auto& e : kNames)
    if (e.key == k) return e.name;
  return "Unknown";
}

}  // namespace sr
