/*
 * Feeds SDL events and polled device state into an InputState. Translate takes one event at a
 * time: keys, text, wheel, mouse and touch fill an InputEvent that is queued at its end, while pad
 * buttons go through GamepadButton and pad arrivals or departures change the open handle.
 * PollDevices covers what is read as a level: sticks, triggers and the accelerometer. The finger
 * map, the pad and the sensor handle persist between calls, so a touch keeps its number from down
 * to up.
 */
#include "engine/input/SdlInput.h"

#include "platform/Camera.h"

namespace sr {

// Both handles are owned here, and closing them needs SDL still running, so this object has to go
// before SDL_Quit.
SdlInput::~SdlInput() {
  if (pad_) SDL_GameControllerClose(pad_);
  if (accel_) SDL_SensorClose(accel_);
}

void SdlInput::OpenDevices() {
  // Without the sensor subsystem accel_ stays null, and PollDevices then skips the tilt.
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accel_ = SDL_SensorOpen(i);
      break;
    }
}

Key SdlInput::KeyFromScancode(SDL_Scancode sc) {
  // SDL numbers the letters consecutively, so the offset carries over as long as Key keeps its
  // letters in the same order: C is A + 2 on both sides.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL places 0 after 9 and not before 1, so this range stops at 9 and the switch maps 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back button
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return Key::Unknown;
  }
}

// A known id returns its number whatever began says. An unknown one gets a number only when the
// touch begins; otherwise the result is -1 and Translate drops the event.
int SdlInput::FingerFor(SDL_FingerID id, bool began) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!began) return -1;
  // Small, reused numbers, as players of touch games expect finger 0 to be the first one down.
  for (int n = 0;; ++n) {
    // Takes the lowest number no live finger holds: with 0 and 2 down, the next finger becomes 1.
    bool used = false;
    for (auto& [k, v] : fingers_) used = used || v == n;
    if (!used) return fingers_[id] = n;
  }
}

void SdlInput::Translate(const SDL_Event& ev, float toCanvas, InputState& in) {
  InputEvent e;
  using T = InputEvent::Type;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = ev.type == SDL_KEYDOWN;
      // Held backspace repeats; the first press counts when its key event is applied.
      if (down && ev.key.repeat && ev.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) in.AddBackspace();
      // A held key yields one KeyDown, so repeats stop here, after the backspace case above has
      // been counted.
      if (ev.key.repeat) return;
      e.type = down ? T::KeyDown : T::KeyUp;
      e.key = KeyFromScancode(ev.key.keysym.scancode);
      if (e.key == Key::Unknown) return;
      break;
    }
    case SDL_MOUSEWHEEL:
      // Trackpads send fractions of a notch; a pinch arrives as ctrl+wheel on most desktops.
      e.type = T::Wheel;
      // The whole-notch count is the fallback when the precise value is zero.
      e.value = ev.wheel.preciseY != 0 ? ev.wheel.preciseY : static_cast<float>(ev.wheel.y);
      // A flipped wheel reports the opposite sign; negating it gives both settings the same sense.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.value = -e.value;
      break;
    case SDL_TEXTINPUT:
      e.type = T::Text;
      e.text = ev.text.text;
      break;
    case SDL_MOUSEMOTION:
      e.type = T::PointerMove;
      e.position = {ev.motion.x * toCanvas, ev.motion.y * toCanvas};
      // SDL also makes mouse events out of touches and marks them with this mouse id.
      e.synthesizedFromTouch = ev.motion.which == SDL_TOUCH_MOUSEID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Left, right and middle become 0, 1 and 2; other buttons give -1 and are dropped.
      int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1
            : ev.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b < 0) return;
      e.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp;
      e.button = b;
      e.position = {ev.button.x * toCanvas, ev.button.y * toCanvas};
      e.synthesizedFromTouch = ev.button.which == SDL_TOUCH_MOUSEID;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      e.type = T::Touch;
      e.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
              : ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
      // The number is looked up before the erase below, so the Ended event still carries it and
      // the next finger can reuse it.
      e.finger = FingerFor(ev.tfinger.fingerId, e.phase == TouchPhase::Began);
      if (e.finger < 0) return;
      if (e.phase == TouchPhase::Ended) fingers_.erase(ev.tfinger.fingerId);
      // SDL gives touch positions as fractions of the window, so they scale by the screen size and
      // not by toCanvas: 0.5 on a width of 1280 is 640.
      e.position = {ev.tfinger.x * Screen::width(), ev.tfinger.y * Screen::height()};
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, while in the removal event it is an instance id. Further
      // pads are ignored as long as one is open.
      if (!pad_) pad_ = SDL_GameControllerOpen(ev.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && SDL_GameControllerGetJoystick(pad_) &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == ev.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // PollDevices stops reporting once pad_ is null, so the last values sent are centred
        // sticks and released triggers.
        in.SetGamepad(0, 0, 0, 0);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      GamepadButton(ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN, in);
      return;
    default:
      return;
  }
  in.Queue(std::move(e));
}

void SdlInput::GamepadButton(uint8_t button, bool down, InputState& in) {
  Key k = Key::Unknown;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: k = Key::Up; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = Key::Down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = Key::Left; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = Key::Right; break;
    case SDL_CONTROLLER_BUTTON_A: k = Key::Enter; break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: k = Key::Escape; break;
    case SDL_CONTROLLER_BUTTON_X: k = Key::Space; break;  // boost
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: k = Key::RightShift; break;  // boost
    // Rewind the way the on-screen button does, spending the allowance (E is the free one).
    case SDL_CONTROLLER_BUTTON_Y: k = Key::R; break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: k = Key::Tab; break;
    default: return;
  }
  InputEvent e;
  e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  e.key = k;
  in.Queue(e);
}

void SdlInput::PollDevices(InputState& in) {
  if (pad_) {
    // A full push of 32767 becomes 1. SDL's y axis grows downwards, so it is negated below to make
    // up positive.
    auto axis = [this](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad_, a) / 32767.f; };
    in.SetGamepad(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY),
                  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  }
  if (accel_) {
    float d[3] = {0, 0, 0};
    if (SDL_SensorGetData(accel_, d, 3) == 0)
      // SDL reports the push against gravity; the game reads gravity itself, in g.
      in.SetSensorTilt({-d[0] / SDL_STANDARD_GRAVITY, -d[1] / SDL_STANDARD_GRAVITY, -d[2] / SDL_STANDARD_GRAVITY});
  }
}

}  // namespace sr
