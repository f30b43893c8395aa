#pragma once
// Player input: keyboard, pointer, touches, gamepad and device tilt, polled once per frame.
#include <string_view>

#include "platform/Math.h"

namespace sr {

enum class Key {
  Unknown, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right, Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift,
  LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // reference-canvas pixels (1280x720, origin top-left)
  Vec2 deltaPosition;  // since last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);  // pressed this frame
  static bool GetKeyUp(Key k);    // released this frame
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();    // reference-canvas pixels
  // "Mouse X" / "Mouse Y": pointer movement this frame, in reference pixels / 10;
  // "Horizontal" / "Vertical": keyboard arrows/WASD and gamepad stick, -1..1;
  // "Throttle" / "Brake": Up/W and Down/S or the gamepad's right and left triggers, 0..1.
  static float GetAxis(std::string_view name);
  static int touchCount();
  static Touch GetTouch(int i);
  // Device tilt as gravity in g (x: right, y: up, z: towards the user). Desktop fallback: the
  // keyboard tilt keys and the gamepad's left stick.
  static Vec3 acceleration();
  // Touches and clicks the UI took this frame do not reach the game.
  static bool pointerOverUi();
};

// The on-screen driving controls (touch buttons, tilt, steering wheel) write here each frame;
// the player's car driver reads it alongside the keyboard and gamepad.
struct OnScreenDriveState {
  float steer = 0;     // -1 left .. 1 right
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1
  bool active = false; // a control is being touched
};
OnScreenDriveState& OnScreenDrive();

}  // namespace sr
