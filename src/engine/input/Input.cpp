// sr::Input and sr::OnScreenDrive over the engine's input state.
#include "platform/Input.h"

#include "engine/input/InputState.h"

namespace sr {

namespace {
const InputState& S() { return InputState::Get(); }
// While a modal canvas (an ad) is up the game hears nothing.
bool Blocked() { return S().gameInputBlocked(); }
}  // namespace

bool Input::GetKey(Key k) { return !Blocked() && S().key(k); }
bool Input::GetKeyDown(Key k) { return !Blocked() && S().keyDown(k); }
bool Input::GetKeyUp(Key k) { return !Blocked() && S().keyUp(k); }
bool Input::GetMouseButton(int button) { return !Blocked() && S().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return !Blocked() && S().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return !Blocked() && S().mouseButtonUp(button); }
// The pointer position is not gated: it is reported even while Blocked() is true.
Vec2 Input::mousePosition() { return S().mousePosition(); }
float Input::GetAxis(std::string_view name) { return Blocked() ? 0.f : S().axis(name); }
// The blocked value is what KeyboardTilt() gives with keys and pad at rest, so the game reads a
// level device and not a zero vector.
Vec3 Input::acceleration() { return Blocked() ? Vec3{0, -0.8f, -0.6f} : S().acceleration(); }
bool Input::pointerOverUi() { return Blocked() || S().pointerOverUi(); }

// The count skips touches held by the UI, exactly as GetTouch does, so indices from 0 to
// touchCount() - 1 are valid there.
int Input::touchCount() {
  if (Blocked()) return 0;
  int n = 0;
  for (const TouchRecord& t : S().allTouches())
    if (!t.capturedByUi) ++n;
  return n;
}

Touch Input::GetTouch(int i) {
  if (Blocked()) return {};
  for (const TouchRecord& t : S().allTouches()) {
    if (t.capturedByUi) continue;
    // Counts down over uncaptured touches: with the first of three captured, i = 1 yields the
    // third. A negative or too large i ends in a default Touch.
    if (i-- == 0) return t.touch;
  }
  return {};
}

OnScreenDriveState& OnScreenDrive() {
  static OnScreenDriveState state;
  return state;
}

}  // namespace sr
