// UI delivery: holds and clicks per finger, greyed buttons, sliders under the finger, keyboard
// focus with Tab and Enter, and text fields.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "ui_scene.h"

namespace sr {
namespace {

using T = InputEvent::Type;

// Fixture with one canvas on which each test places its widgets. A test queues events through
// Frame or Tap, then checks listener counters and widget state once the frame has run.
struct UiSystemTest : testkit::UiScene {
  SceneObject* canvas = nullptr;

  // Open has to come first, since it plugs in the input and UI systems and opens the scene that
  // the canvas is put into.
  void SetUp() override {
    Open("ui");
    canvas = kit.Canvas("Canvas");
  }
  static InputEvent Key(T type, sr::Key k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    return e;
  }
  // Both key edges arrive in one frame, so the press must register although the key is already up
  // when that frame ends. An empty frame follows before the test goes on.
  void Tap(sr::Key k) { Frame({Key(T::KeyDown, k), Key(T::KeyUp, k)}), Frame(); }
  struct Counts {
    int down = 0, up = 0, click = 0;
  };
  // The anchor is the canvas's lower left corner, so center is in canvas coordinates: {1100, 600}
  // gives a button over x 1000..1200 and y 550..650. The listeners keep a reference to c, which
  // must outlive every frame that can still fire them.
  Button* Counted(const char* name, Vec2 center, Counts& c) {
    Button* b = kit.LabelledButton(name, canvas, {0, 0}, center, {200, 100}, name);
    b->onPointerDown.AddListener([&c] { ++c.down; });
    b->onPointerUp.AddListener([&c] { ++c.up; });
    b->onClick.AddListener([&c] { ++c.click; });
    return b;
  }
};

TEST_F(UiSystemTest, EachFingerHoldsItsButtonAndClicksOnlyWhenLiftedInside) {
  Counts gas, brake;
  Button* g = Counted("Gas", {1100, 600}, gas);
  Counted("Brake", {900, 600}, brake);
  Frame({Finger(1, TouchPhase::Began, {1100, 600}), Finger(2, TouchPhase::Began, {900, 600})});
  EXPECT_EQ(gas.down, 1);
  EXPECT_EQ(brake.down, 1);
  EXPECT_TRUE(g->pressed());
  EXPECT_EQ(Input::touchCount(), 0) << "both fingers belong to the UI";
  // A second finger on the same held button neither presses again nor lets go early.
  Frame({Finger(3, TouchPhase::Began, {1120, 610})});
  EXPECT_EQ(gas.down, 1);
  Frame({Finger(1, TouchPhase::Ended, {1100, 600})});
  // Finger 3 still holds the button, so lifting finger 1 must not release it.
  EXPECT_EQ(gas.up, 0);
  EXPECT_TRUE(g->pressed());
  // x 1400 is past the button's right edge at 1200. Sliding off does not end the hold; the release
  // comes when the finger lifts.
  Frame({Finger(3, TouchPhase::Moved, {1400, 610})});
  Frame({Finger(3, TouchPhase::Ended, {1400, 610})});
  EXPECT_EQ(gas.up, 1);
  EXPECT_FALSE(g->pressed());
  EXPECT_EQ(gas.click, 1) << "finger 1 lifted inside, finger 3 outside";
  // The cancelled finger is still inside Brake, yet it only releases the button and does not
  // click.
  Frame({Finger(2, TouchPhase::Canceled, {900, 600})});
  EXPECT_EQ(brake.up, 1);
  EXPECT_EQ(brake.click, 0);
}

TEST_F(UiSystemTest, GreyedButtonsSwallowPressesWithoutEvents) {
  Counts c;
  Button* b = Counted("Locked", {400, 300}, c);
  b->interactable = false;
  Frame({Finger(1, TouchPhase::Began, {400, 300})});
  // A count of zero shows that the greyed button still took the finger away from the game.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(b->pressed());
  Frame({Finger(1, TouchPhase::Ended, {400, 300})});
  EXPECT_EQ(c.down + c.up + c.click, 0);
  // Elsewhere the game gets the finger.
  Frame({Finger(4, TouchPhase::Began, {50, 700})});
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(UiSystemTest, SliderFollowsTheFingerWithinItsRange) {
  SceneObject* o = kit.Box("Volume", canvas, {0, 0}, {640, 400}, {440, 40});  // x 420 .. 860
  auto* s = o->AddComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  int changes = 0;
  s->onValueChanged.AddListener([&] { ++changes; });
  // The knob's centre travels from 440 to 840 (half the height in from each end).
  Frame({Finger(1, TouchPhase::Began, {640, 400})});
  EXPECT_FLOAT_EQ(s->value, 5);
  Frame({Finger(1, TouchPhase::Moved, {740, 380})});
  // (740 - 440) / 400 of the range 0..10 is 7.5.
  EXPECT_FLOAT_EQ(s->value, 7.5f);
  // Positions beyond the knob's travel, here even beyond the canvas, clamp to the ends of the
  // range.
  Frame({Finger(1, TouchPhase::Moved, {2000, 380})});
  EXPECT_FLOAT_EQ(s->value, 10);
  Frame({Finger(1, TouchPhase::Moved, {100, 380})});
  EXPECT_FLOAT_EQ(s->value, 0);
  Frame({Finger(1, TouchPhase::Ended, {100, 380})});
  // The changes are 5, 7.5, 10 and 0; lifting at the same place adds none.
  EXPECT_EQ(changes, 4);
}

TEST_F(UiSystemTest, TabMovesFocusOverSelectableWidgetsAndEnterPresses) {
  Counts a, b, c;
  Counted("A", {200, 100}, a);
  Button* locked = Counted("Locked", {200, 250}, b);
  locked->interactable = false;
  Counted("C", {200, 400}, c);
  Tap(Key::Tab);
  EXPECT_EQ(ui.focused(), kit.rt.activeScene()->FindPath("Canvas/A")->GetComponent<Button>());
  EXPECT_TRUE(ui.focusVisible());
  // From A this skips the greyed button and lands on C, which Enter then presses.
  Tap(Key::Tab);
  Tap(Key::Enter);
  EXPECT_EQ(c.down, 1);
  EXPECT_EQ(c.up, 1);
  EXPECT_EQ(c.click, 1);
  EXPECT_EQ(b.click, 0);
  // Shift goes down in a frame of its own and stays down through both frames of Tap, so that Tab
  // moves backwards.
  Frame({Key(T::KeyDown, Key::LeftShift)});
  Tap(Key::Tab);
  Frame({Key(T::KeyUp, Key::LeftShift)});
  Tap(Key::Enter);
  EXPECT_EQ(a.click, 1) << "Shift+Tab went back past the greyed button";
  Tap(Key::Tab);
  Tap(Key::Tab);  // wraps round from the last to the first
  Tap(Key::Enter);
  EXPECT_EQ(a.click, 2);
}

TEST_F(UiSystemTest, TextFieldTakesTypingUpToItsLimitAndEndsOnEnter) {
  SceneObject* o = kit.Box("Name", canvas, {0, 0}, {640, 300}, {500, 80});
  auto* f = o->AddComponent<InputField>();
  f->characterLimit = 6;
  int ended = 0;
  f->onEndEdit.AddListener([&] { ++ended; });
  Frame({Finger(1, TouchPhase::Began, {640, 300})});
  Frame({Finger(1, TouchPhase::Ended, {640, 300})});
  EXPECT_TRUE(f->focused());
  EXPECT_TRUE(ui.wantsTextInput());
  InputEvent typed;
  typed.type = T::Text;
  typed.text = "Zoë\x01 Racer";  // a control character is dropped; the limit counts characters
  Frame({typed});
  // Without the control character the text is "Zoë Racer", and its first six characters take seven
  // bytes in UTF-8. A limit counted in bytes would stop at "Zoë R".
  EXPECT_EQ(f->text, "Zoë Ra");
  // Removes a, R, the space and ë. Taking single bytes would leave half of the ë behind.
  for (int i = 0; i < 4; ++i) Tap(Key::Backspace);
  EXPECT_EQ(f->text, "Zo") << "backspace takes whole characters";
  Tap(Key::Enter);
  EXPECT_FALSE(f->focused());
  EXPECT_EQ(ended, 1);
  // A tap elsewhere also ends editing.
  Frame({Finger(2, TouchPhase::Began, {640, 300})});
  Frame({Finger(2, TouchPhase::Ended, {640, 300})});
  EXPECT_TRUE(f->focused());
  // The press alone ends editing; the finger has not lifted yet when focus is checked.
  Frame({Finger(3, TouchPhase::Began, {100, 650})});
  EXPECT_FALSE(f->focused());
  EXPECT_EQ(ended, 2);
}

// Pause, boost and rewind answer keys and pad buttons: held like a finger, the topmost shown
// button taking a key that two list.
TEST_F(UiSystemTest, AButtonsKeysHoldAndClickItTheTopmostShownOneFirst) {
  Counts pause, resume, rewind;
  Button* p = Counted("Pause", {100, 100}, pause);
  p->keys = {"Escape", "P"};
  Button* r = Counted("Resume", {600, 300}, resume);
  // Lower case on purpose: key names match whatever their case, so this competes with Pause for
  // the same key.
  r->keys = {"escape"};
  Button* rw = Counted("Rewind", {1100, 300}, rewind);
  rw->keys = {"R"};
  Frame({Key(T::KeyDown, Key::R)});
  Frame();
  EXPECT_EQ(rewind.down, 1);
  EXPECT_EQ(rewind.up, 0) << "held while the key is";
  EXPECT_TRUE(rw->pressed());
  Frame({Key(T::KeyUp, Key::R)});
  EXPECT_EQ(rewind.up, 1);
  EXPECT_EQ(rewind.click, 1);

  // The two buttons do not overlap on screen; Resume wins because it was added later and so is
  // drawn above Pause.
  Tap(Key::Escape);
  EXPECT_EQ(resume.click, 1);
  EXPECT_EQ(pause.click, 0) << "drawn under Resume";
  r->object().SetActive(false);
  Tap(Key::Escape);
  Tap(Key::P);
  // One click from Escape, which Pause gets now that Resume is hidden, and one from P.
  EXPECT_EQ(pause.click, 2);
  EXPECT_EQ(resume.click, 1) << "a hidden button takes no keys";

  // A button that goes away while its key is held is released without a click.
  Frame({Key(T::KeyDown, Key::P)});
  p->object().SetActive(false);
  Frame({Key(T::KeyUp, Key::P)});
  // Two releases came with the clicks above, the third from hiding the held button.
  EXPECT_EQ(pause.up, 3);
  EXPECT_EQ(pause.click, 2);
}

TEST_F(UiSystemTest, KeysTypedIntoAFieldPressNoButtonAndBadKeyNamesAreReported) {
  Counts pause;
  Button* p = Counted("Pause", {100, 100}, pause);
  // The unknown name must not stop the valid one beside it from working.
  p->keys = {"P", "Pause!"};
  Tap(Key::Q);
  Tap(Key::P);
  EXPECT_EQ(pause.click, 1);
  // InputState is shared through Get(), so this count needs an error list that is empty when the
  // test starts.
  ASSERT_EQ(in.errors().size(), 1u) << "once, not at every key";
  SceneObject* o = kit.Box("Name", canvas, {0, 0}, {640, 300}, {500, 80});
  auto* f = o->AddComponent<InputField>();
  Frame({Finger(1, TouchPhase::Began, {640, 300})});
  Frame({Finger(1, TouchPhase::Ended, {640, 300})});
  ASSERT_TRUE(f->focused());
  Tap(Key::P);
  // Still the one press from before the field had focus; this P went to the field.
  EXPECT_EQ(pause.down, 1);
  EXPECT_NE(in.errors().back().find("Canvas/Pause: keys: no key named 'Pause!'"), std::string::npos)
      << in.errors().back();
}

}  // namespace
}  // namespace sr
