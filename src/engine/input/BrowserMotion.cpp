// The web build's tilt: the page reads its motion events, turns them to the screen's
// orientation and hands them over in the accelerometer's own terms (g, screen axes), since
// SDL has no sensor in the browser.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "engine/input/InputState.h"

extern "C" EMSCRIPTEN_KEEPALIVE void stagerush_tilt(float x, float y, float z) {
  sr::InputState::Get().SetSensorTilt({x, y, z});
}
#endif
