// sr::Input and sr::OnScreenDrive over the engine's input state.
#include "platform/Input.h"

#include "engine/input/InputState.h"

namespace sr {

namespace {
const InputState& S() { return InputState::Get(); }
}  // namespace

bool Input::GetKey(Key k) { return S().key(k); }
bool Input::GetKeyDown(Key k) { return S().keyDown(k); }
bool Input::GetKeyUp(Key k) { return S().keyUp(k); }
bool Input::GetMouseButton(int button) { return S().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return S().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return S().mouseButtonUp(button); }
Vec2 Input::mousePosition() { return S().mousePosition(); }
float Input::GetAxis(std::string_view name) { return S().axis(name); }
Vec3 Input::acceleration() { return S().acceleration(); }
bool Input::pointerOverUi() { return S().pointerOverUi(); }

int Input::touchCount() {
  int n = 0;
  for (const TouchRecord& t : S().allTouches())
    if (!t.capturedByUi) ++n;
  return n;
}

Touch Input::GetTouch(int i) {
  for (const TouchRecord& t : S().allTouches()) {
    if (t.capturedByUi) continue;
    if (i-- == 0) return t.touch;
  }
  return {};
}

OnScreenDriveState& OnScreenDrive() {
  static OnScreenDriveState state;
  return state;
}

}  // namespace sr
