#pragma once
// A headless scene with the input and UI systems plugged in, for tests that press widgets with
// fingers, the mouse and keys as a player would.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "scene_kit.h"

namespace sr::testkit {

struct UiScene : ::testing::Test {
  Runtime rt;
  SceneKit kit{rt};
  InputSystem input;
  UiSystem ui;
  InputState& in = InputState::Get();

  void Open(const std::string& sceneName) {
    rt.AddSubsystem(&input);
    rt.AddSubsystem(&ui);
    rt.OpenEmptyScene(sceneName);
  }
  // The events reach the game in this frame.
  void Frame(std::initializer_list<InputEvent> events = {}, double dt = 1.0 / 60) {
    for (const InputEvent& e : events) in.Queue(e);
    rt.Frame(dt);
  }
  static InputEvent Finger(int id, TouchPhase phase, Vec2 p) {
    InputEvent e;
    e.type = InputEvent::Type::Touch;
    e.finger = id;
    e.phase = phase;
    e.position = p;
    return e;
  }
};

}  // namespace sr::testkit
