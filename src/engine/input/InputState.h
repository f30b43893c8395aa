#pragma once
// What sr::Input reports, rebuilt once per frame from a queue of raw events (SDL or an input
// script). A key, button or finger changes phase at most once per frame: a later change to the
// same one waits for the next frame, so a press and release inside one frame still shows up as
// a press in one frame and a release in the next, for the game and for the UI alike.
#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"

namespace sr {

struct InputEvent {
  enum class Type {
    KeyDown, KeyUp,
    PointerMove, PointerDown, PointerUp,  // the mouse; it also stands in for one finger
    Wheel,                                // value: notches, up positive
    Touch,
    Tilt,
    Text,                                 // typed characters (UTF-8)
    UiClick, UiPress, UiRelease, UiSlide  // a UI object by scene path (input scripts)
  };
  Type type = Type::KeyDown;
  Key key = Key::Unknown;
  int button = 0;
  Vec2 position;           // canvas pixels
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec3 tilt;
  float value = 0;         // UiSlide
  std::string text;        // Text, or the object path of a Ui* event
  bool hasPosition = true; // false: a script's pointerdown/up at wherever the pointer is
  bool synthesizedFromTouch = false;  // SDL's mouse copy of the first finger
  int line = 0;            // input script line, for messages
};

// A UI action for the UI system to perform this frame.
struct UiAction {
  InputEvent::Type type;
  std::string path;
  float value = 0;
  int line = 0;
};

struct TouchRecord {
  Touch touch;
  bool fromMouse = false;
  bool capturedByUi = false;
  long long order = 0;  // when it began, to know which finger is the primary one
};

class InputState {
 public:
  static InputState& Get();

  // Frame boundary: clears edges, drops ended touches, marks the rest stationary.
  void BeginFrame(float unscaledDt);
  void Queue(InputEvent e) { queue_.push_back(std::move(e)); }
  // Applies queued events in order until one would change something already changed this
  // frame; that one and all after it wait for the next frame.
  void ApplyQueued();
  size_t queuedCount() const { return queue_.size(); }
  void Reset();  // everything released and forgotten (tests, window focus loss)
  void ReleaseAll();  // every held key, button and finger lets go, in the next frame

  // Queries behind sr::Input.
  bool key(Key k) const { return keys_[Index(k)]; }
  bool keyDown(Key k) const { return keyDown_[Index(k)]; }
  bool keyUp(Key k) const { return keyUp_[Index(k)]; }
  bool mouseButton(int b, bool raw = false) const;
  bool mouseButtonDown(int b, bool raw = false) const;
  bool mouseButtonUp(int b, bool raw = false) const;
  Vec2 mousePosition() const { return mouse_; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  float axis(std::string_view name) const;
  const std::vector<TouchRecord>& allTouches() const { return touches_; }
  std::vector<Touch> gameTouches() const;
  Vec3 acceleration() const;
  bool pointerOverUi() const { return pointerOverUi_; }

  // Set by the UI system.
  void CaptureTouch(int finger);
  void SetPointerOverUi(bool over) { pointerOverUi_ = over; }
  // A modal canvas is up: sr::Input reports nothing pressed, no axis, no touch, a level tilt.
  void SetGameInputBlocked(bool blocked) { gameBlocked_ = blocked; }
  bool gameInputBlocked() const { return gameBlocked_; }
  std::vector<UiAction> TakeUiActions() { return std::exchange(uiActions_, {}); }
  const std::string& typedText() const { return typed_; }
  int backspaces() const { return backspaces_; }

  // Devices polled by the window layer.
  void SetGamepad(float lx, float ly, float leftTrigger, float rightTrigger);
  void SetSensorTilt(Vec3 g) { sensorTilt_ = g; hasSensor_ = true; }
  void AddBackspace() { ++backspaces_; }

  // Script and window errors about input end up here, and in the log.
  void ReportError(const std::string& message);
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  bool Apply(const InputEvent& e);  // false: conflicts with an earlier change this frame
  bool ApplyPointer(const InputEvent& e);
  bool ApplyTouch(const InputEvent& e);
  TouchRecord* FindTouch(int finger);
  int FreeFingerId() const;
  Vec3 KeyboardTilt() const;

  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> keys_{}, keyDown_{}, keyUp_{}, keyChanged_{};
  std::array<bool, 3> buttons_{}, buttonDown_{}, buttonUp_{}, buttonChanged_{};
  bool mouseCaptured_ = false;  // the UI holds the primary press: the game sees no button 0
  bool mouseCaptureEnds_ = false;
  Vec2 mouse_{640, 360}, mouseDelta_;
  float wheel_ = 0;  // notches this frame
  int mouseFinger_ = -1;  // the emulated finger of the held mouse button
  std::vector<TouchRecord> touches_;
  std::vector<int> touchChanged_;
  long long touchOrder_ = 0;
  Vec3 scriptTilt_;
  bool hasScriptTilt_ = false;
  Vec3 sensorTilt_;
  bool hasSensor_ = false;
  float keyboardTiltX_ = 0;
  float padX_ = 0, padY_ = 0, padBrake_ = 0, padThrottle_ = 0;
  bool pointerOverUi_ = false;
  bool gameBlocked_ = false;
  std::deque<InputEvent> queue_;
  std::vector<UiAction> uiActions_;
  std::vector<std::string> uiChanged_;
  std::string typed_;
  int backspaces_ = 0;
  std::vector<std::string> errors_;
};

// Key names used by input scripts and logs: "Up", "A", "Num5" or "5", "Space", "F12" ...
Key KeyFromName(std::string_view name);
const char* KeyName(Key k);

}  // namespace sr
