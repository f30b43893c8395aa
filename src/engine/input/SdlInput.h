#pragma once
// SDL's keyboard, mouse, touch, gamepad and accelerometer, turned into input events.
#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/input/InputState.h"

namespace sr {

class SdlInput {
 public:
  ~SdlInput();
  // Opens the first accelerometer, if the device has one; gamepads come and go by events.
  void OpenDevices();
  // windowToCanvas: canvas pixels per SDL window coordinate.
  void Translate(const SDL_Event& ev, float windowToCanvas, InputState& in);
  // Sticks, triggers and the accelerometer, read once per frame.
  void PollDevices(InputState& in);

  static Key KeyFromScancode(SDL_Scancode sc);

 private:
  int FingerFor(SDL_FingerID id, bool began);
  void GamepadButton(uint8_t button, bool down, InputState& in);

  std::map<SDL_FingerID, int> fingers_;
  SDL_GameController* pad_ = nullptr;
  SDL_Sensor* accel_ = nullptr;
};

}  // namespace sr
