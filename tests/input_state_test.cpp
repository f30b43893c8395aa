// The per-frame input state: edges, one change per key or finger per frame, the mouse as a
// finger, what the UI takes away from the game, axes, tilt and key names.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace sr {
namespace {

using T = InputEvent::Type;

// Feeds hand-built events to one InputState and checks what its getters report, mostly after whole
// frames. The three builders below fill in only the event fields a test needs, and the fixture's
// Frame pushes a batch through in the order InputState expects. State carries over between frames,
// so later checks in a test rely on keys and fingers left down earlier. The last test needs no
// frames and covers only the key-name table.
InputEvent KeyEv(T type, Key k) {
  InputEvent e;
  e.type = type;
  e.key = k;
  return e;
}
InputEvent TouchEv(int finger, TouchPhase phase, float x, float y) {
  InputEvent e;
  e.type = T::Touch;
  e.finger = finger;
  e.phase = phase;
  e.position = {x, y};
  return e;
}
InputEvent Mouse(T type, float x, float y, bool fromTouch = false) {
  InputEvent e;
  e.type = type;
  e.position = {x, y};
  e.synthesizedFromTouch = fromTouch;
  return e;
}

struct InputStateTest : ::testing::Test {
  InputState in;
  void Frame(std::initializer_list<InputEvent> events = {}, float dt = 1.f / 60) {
    // The three calls go in this order: open the frame, queue its events, then apply them. Events
    // held back stay queued inside the state, so a bare Frame() still delivers what an earlier one
    // left over.
    in.BeginFrame(dt);
    for (const InputEvent& e : events) in.Queue(e);
    in.ApplyQueued();
  }
};

TEST_F(InputStateTest, PressAndReleaseInOneFrameShowAcrossTwoFrames) {
  // Up can change only once per frame, so the frames run: Up pressed; Up released and Space
  // pressed; no edges, with Space still held.
  Frame({KeyEv(T::KeyDown, Key::Up), KeyEv(T::KeyUp, Key::Up), KeyEv(T::KeyDown, Key::Space)});
  EXPECT_TRUE(in.key(Key::Up));
  EXPECT_TRUE(in.keyDown(Key::Up));
  // Everything after the held-back release waits too, so order is kept.
  EXPECT_FALSE(in.key(Key::Space));
  Frame();
  EXPECT_FALSE(in.key(Key::Up));
  EXPECT_TRUE(in.keyUp(Key::Up));
  EXPECT_FALSE(in.keyDown(Key::Up));
  EXPECT_TRUE(in.keyDown(Key::Space));
  Frame();
  EXPECT_FALSE(in.keyUp(Key::Up));
  EXPECT_TRUE(in.key(Key::Space));
  EXPECT_FALSE(in.keyDown(Key::Space));
  EXPECT_EQ(in.queuedCount(), 0u);
}

TEST_F(InputStateTest, TouchesMoveThroughTheirPhases) {
  Frame({TouchEv(3, TouchPhase::Began, 100, 200), TouchEv(3, TouchPhase::Moved, 110, 200)});
  ASSERT_EQ(in.gameTouches().size(), 1u);
  EXPECT_EQ(in.gameTouches()[0].phase, TouchPhase::Began);  // a move in its first frame keeps Began
  EXPECT_EQ(in.gameTouches()[0].position, (Vec2{110, 200}));
  Frame();
  EXPECT_EQ(in.gameTouches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(in.gameTouches()[0].deltaPosition, (Vec2{0, 0}));
  // Two moves in one frame add up: from (110, 200) to (130, 210) is a delta of (20, 10), not the
  // (10, 5) of the last move alone.
  Frame({TouchEv(3, TouchPhase::Moved, 120, 205), TouchEv(3, TouchPhase::Moved, 130, 210)});
  EXPECT_EQ(in.gameTouches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in.gameTouches()[0].deltaPosition, (Vec2{20, 10}));
  Frame({TouchEv(3, TouchPhase::Ended, 130, 210)});
  ASSERT_EQ(in.gameTouches().size(), 1u);
  EXPECT_EQ(in.gameTouches()[0].phase, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(in.gameTouches().empty());

  // A tap within one frame still shows as Began, then Ended.
  Frame({TouchEv(5, TouchPhase::Began, 1, 1), TouchEv(5, TouchPhase::Ended, 1, 1)});
  ASSERT_EQ(in.gameTouches().size(), 1u);
  EXPECT_EQ(in.gameTouches()[0].phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(in.gameTouches()[0].phase, TouchPhase::Ended);
}

TEST_F(InputStateTest, MouseIsOneFingerButSdlsCopyOfATouchIsNot) {
  Frame({Mouse(T::PointerMove, 50, 60), Mouse(T::PointerDown, 50, 60)});
  EXPECT_TRUE(in.mouseButtonDown(0));
  ASSERT_EQ(in.allTouches().size(), 1u);
  EXPECT_TRUE(in.allTouches()[0].fromMouse);
  Frame({Mouse(T::PointerMove, 80, 60)});
  EXPECT_EQ(in.gameTouches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in.mouseDelta(), (Vec2{30, 0}));
  // The axis reads a tenth of the pixel delta: 30 pixels give 3.
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 3.f);
  Frame({Mouse(T::PointerUp, 80, 60)});
  EXPECT_TRUE(in.mouseButtonUp(0));
  EXPECT_EQ(in.gameTouches()[0].phase, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(in.allTouches().empty());

  // The flagged pointer press still sets mouse button 0, but adds no second finger beside touch 0.
  Frame({TouchEv(0, TouchPhase::Began, 10, 10), Mouse(T::PointerDown, 10, 10, true)});
  EXPECT_TRUE(in.mouseButton(0));
  EXPECT_EQ(in.allTouches().size(), 1u);
}

TEST_F(InputStateTest, WhatTheUiCapturesTheGameDoesNotSee) {
  Frame({Mouse(T::PointerDown, 10, 10), TouchEv(7, TouchPhase::Began, 500, 500)});
  // The mouse press was queued first, so it is entry 0; its finger id is read back rather than
  // assumed.
  int mouseFinger = in.allTouches()[0].touch.fingerId;
  in.CaptureTouch(mouseFinger);
  EXPECT_TRUE(in.pointerOverUi());
  EXPECT_FALSE(in.mouseButton(0));
  EXPECT_FALSE(in.mouseButtonDown(0));
  // Passing true reads the button even when the UI has captured it; the default hides captured
  // presses.
  EXPECT_TRUE(in.mouseButton(0, true));
  ASSERT_EQ(in.gameTouches().size(), 1u);
  EXPECT_EQ(in.gameTouches()[0].fingerId, 7);
  Frame({Mouse(T::PointerUp, 10, 10)});
  EXPECT_FALSE(in.mouseButtonUp(0)) << "the release of a UI press is the UI's too";
  // Capture lasts for one press, up to and including its release, so this press needs no call to
  // undo it.
  Frame({Mouse(T::PointerDown, 900, 10)});
  EXPECT_TRUE(in.mouseButtonDown(0)) << "the next press is the game's again";
}

TEST_F(InputStateTest, AxesAndTilt) {
  Frame({KeyEv(T::KeyDown, Key::D), KeyEv(T::KeyDown, Key::Up)});
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1);
  EXPECT_FLOAT_EQ(in.axis("Throttle"), 1);
  EXPECT_FLOAT_EQ(in.axis("Brake"), 0);
  EXPECT_FLOAT_EQ(in.axis("no such axis"), 0);
  // Keyboard and stick are added: D is still held for +1 and the stick gives -0.5, leaving 0.5.
  // The new values count at once, without a frame in between.
  in.SetGamepad(-0.5f, 0, 0.8f, 0);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(in.axis("Brake"), 0.8f);
  in.SetGamepad(0.1f, 0, 0, 0);  // inside the dead zone
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1);

  // The keyboard stands in for tilting, easing towards 0.6 g rather than jumping.
  float before = in.acceleration().x;
  // D is still down from the first frame, which is what pulls the tilt to the positive side.
  Frame({}, 0.1f);
  EXPECT_GT(in.acceleration().x, before);
  EXPECT_LT(in.acceleration().x, 0.6f);
  // Another full second is enough for the easing to land on 0.6 itself, not just near it.
  for (int i = 0; i < 10; ++i) Frame({}, 0.1f);
  EXPECT_FLOAT_EQ(in.acceleration().x, 0.6f);

  InputEvent tilt;
  tilt.type = T::Tilt;
  tilt.tilt = {-0.3f, -0.9f, 0.1f};
  // A real tilt reading replaces the keyboard's value outright, in one frame and with D still
  // held.
  Frame({tilt});
  EXPECT_EQ(in.acceleration(), (Vec3{-0.3f, -0.9f, 0.1f}));
}

TEST(KeyNames, ReadBothWaysAndRejectUnknownNames) {
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << KeyName(static_cast<Key>(k));
  struct Case {
    const char* name;
    Key key;
  };
  // Case is ignored and a few aliases are accepted, but the whole name must match: F0 and F13 lie
  // just outside the function keys, and "Enterr" is not taken as Enter.
  for (Case c : {Case{"return", Key::Enter}, Case{"ESC", Key::Escape}, Case{"5", Key::Num5}, Case{"f12", Key::F12},
                 Case{"a", Key::A}, Case{"Shift", Key::LeftShift}, Case{"F13", Key::Unknown}, Case{"F0", Key::Unknown},
                 Case{"", Key::Unknown}, Case{"Enterr", Key::Unknown}, Case{"Num", Key::Unknown}})
    EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

}  // namespace
}  // namespace sr
