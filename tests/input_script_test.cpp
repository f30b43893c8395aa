// Input scripts: every event kind reads, bad lines name their line, events fire on the game
// clock (which a pause does not stop), and click/press/release drive a menu headless.
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "scene_kit.h"

namespace sr {
namespace {

using T = InputEvent::Type;

// Tests input scripts in three stages: text parsed into timed entries, entries pumped into an
// input queue as a clock advances, and whole scripts played through a runtime with input and UI
// subsystems. For the last stage ScriptedMenu builds a small menu whose listeners count what
// reaches them, and Run parses a script, hands it to the input system and advances a given number
// of frames. Bad syntax makes Parse fail with a message, while a bad scene path shows up only when
// its event fires, in the shared InputState's error list.
TEST(InputScriptParse, ReadsEveryEventKind) {
  InputScript s;
  std::string err;
  ASSERT_TRUE(s.Parse(R"(
# a comment line
0.5 keydown Up        # trailing comment
0.5 key Enter
1.0 pointer 640 360
1.1 pointerdown
1.15 pointerdown 10 20
1.2 pointerup
3.0 touch 1 began 100 600
3.5 touch 1 ended 120 600
4.0 tilt 0.3 -0.9 0
4.5 text Ada Lovelace
5.0 click DriveCanvas/Pause Button
5.5 press DriveCanvas/RewindButton
6.0 release DriveCanvas/RewindButton
6.5 slide Canvas/Sound/Volume 0.25
)", "menu.txt", err)) << err;
  const auto& e = s.entries();
  // Fourteen event lines give fifteen entries, because "key" becomes a press and a release. From
  // there on each index is one ahead of its line's place in the script.
  ASSERT_EQ(e.size(), 15u);
  EXPECT_EQ(e[0].event.type, T::KeyDown);
  EXPECT_EQ(e[0].event.key, Key::Up);
  EXPECT_EQ(e[0].event.line, 3);
  EXPECT_EQ(e[1].event.type, T::KeyDown);  // "key" is a press ...
  EXPECT_EQ(e[2].event.type, T::KeyUp);    // ... and a release the queue holds to the next frame
  EXPECT_EQ(e[3].event.position, (Vec2{640, 360}));
  // A bare pointerdown has no place of its own and must say so, or its unset position could be
  // taken for a real point.
  EXPECT_FALSE(e[4].event.hasPosition);
  EXPECT_EQ(e[5].event.position, (Vec2{10, 20}));
  EXPECT_EQ(e[7].event.finger, 1);
  EXPECT_EQ(e[8].event.phase, TouchPhase::Ended);
  EXPECT_EQ(e[9].event.tilt, (Vec3{0.3f, -0.9f, 0}));
  EXPECT_EQ(e[10].event.text, "Ada Lovelace");
  // Scene paths travel in the text field and may contain spaces, so the path cannot end at the
  // first blank.
  EXPECT_EQ(e[11].event.text, "DriveCanvas/Pause Button");
  EXPECT_EQ(e[13].event.type, T::UiRelease);
  EXPECT_EQ(e[14].event.text, "Canvas/Sound/Volume");
  EXPECT_FLOAT_EQ(e[14].event.value, 0.25f);
  EXPECT_DOUBLE_EQ(e[14].time, 6.5);
}

TEST(InputScriptParse, BadLinesNameFileAndLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"0.5 keydown Up\nsoon keydown Up", "s.txt:2: expected a time in seconds, got 'soon'"},
      {"-1 keydown Up", "s.txt:1: expected a time"},
      {"1.0", "s.txt:1: missing event"},
      {"\n\n1.0 clik Play", "s.txt:3: unknown event 'clik'"},
      {"1 keydown Upp", "s.txt:1: unknown key 'Upp'"},
      {"1 pointer 10", "s.txt:1: pointer needs 2 numbers"},
      {"1 pointer 10 20 30", "s.txt:1: unexpected text after pointer"},
      {"1 touch x began 1 2", "s.txt:1: touch needs a finger number"},
      {"1 touch 1 up 1 2", "s.txt:1: touch phase must be began"},
      {"1 tilt 0 1", "s.txt:1: tilt needs 3 numbers"},
      {"1 click", "s.txt:1: click needs the scene path"},
      {"1 wait", "s.txt:1: wait needs the scene path"},
      {"1 slide Canvas/Volume", "s.txt:1: slide needs a scene path and a value"},
      {"2 keydown A\n1 keyup A", "s.txt:2: time 1 is before the line above"},
      // Numbers no clock or screen has: refused, not carried on as undefined values.
      {"1 keydown A\nnan keyup A", "s.txt:2: expected a time in seconds, got 'nan'"},
      {"inf keyup A", "s.txt:1: expected a time in seconds, got 'inf'"},
      {"1 touch 4294967296 began 1 2", "s.txt:1: touch needs a finger number"},
      {"1 touch 1.5 began 1 2", "s.txt:1: touch needs a finger number"},
      {"1 touch -1 began 1 2", "s.txt:1: touch needs a finger number"},
      {"1 pointer 1e39 0", "s.txt:1: pointer needs 2 numbers"},
      {"1 tilt 0 nan 1", "s.txt:1: tilt needs 3 numbers"},
      {"1 slide Canvas/Volume inf", "s.txt:1: slide needs a scene path and a value"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(s.Parse(c.script, "s.txt", err)) << c.script;
    // The expected text need only be part of the message, so the table can leave out wording that
    // follows it.
    EXPECT_NE(err.find(c.error), std::string::npos) << "got: " << err;
  }
  InputScript s;
  std::string err;
  EXPECT_FALSE(s.Load("/nonexistent/script.txt", err));
  EXPECT_NE(err.find("/nonexistent/script.txt"), std::string::npos);
  // A folder opens as a stream that reads nothing: it must not run as an empty script.
  EXPECT_FALSE(s.Load("/tmp", err));
  EXPECT_NE(err.find("/tmp: it is a folder"), std::string::npos) << err;
}

TEST(InputScriptPump, QueuesEventsOnceTheirTimeHasCome) {
  InputScript s;
  std::string err;
  ASSERT_TRUE(s.Parse("0 keydown A\n0.5 keyup A\n0.5 keydown B\n2 keydown C", "t", err));
  // A local state that no frame ever drains, so the count is the total queued so far.
  InputState in;
  s.Pump(0.0, in);
  EXPECT_EQ(in.queuedCount(), 1u);
  // Nothing is due between 0 and 0.49, and the first event must not be queued a second time.
  s.Pump(0.49, in);
  EXPECT_EQ(in.queuedCount(), 1u);
  // An event is due at exactly its own time, and both events that share 0.5 go in with one call.
  s.Pump(0.5, in);
  EXPECT_EQ(in.queuedCount(), 3u);
  EXPECT_FALSE(s.finished());
  // One large jump still delivers what was passed over, and the script then counts as finished.
  s.Pump(10, in);
  EXPECT_EQ(in.queuedCount(), 4u);
  EXPECT_TRUE(s.finished());
}

// A menu driven by a script, headless: the same input and UI subsystems as the game.
struct ScriptedMenu : ::testing::Test {
  // Declared before the kit, which is built from it: members are initialised in the order they are
  // declared.
  Runtime rt;
  testkit::SceneKit kit{rt};
  InputSystem input;
  UiSystem ui;
  Button *play = nullptr, *rewind = nullptr, *locked = nullptr;
  Slider* volume = nullptr;
  int plays = 0, downs = 0, ups = 0, lockedClicks = 0;

  void SetUp() override {
    // The input state and the time scale are shared between tests; errors or a pause left by an
    // earlier one would upset the counts here.
    InputState::Get().Reset();
    Time::SetTimeScale(1);
    rt.AddSubsystem(&input);
    rt.AddSubsystem(&ui);
    rt.OpenEmptyScene("menu");
    SceneObject* canvas = kit.Canvas("Canvas");
    play = kit.LabelledButton("Play", canvas, {0.5f, 0.5f}, {0, 0}, {300, 90}, "PLAY");
    play->onClick.AddListener([this] { ++plays; });
    play->onClick.AddListener([] { Time::SetTimeScale(0); });  // playing pauses, for the clock check
    rewind = kit.LabelledButton("Rewind Button", canvas, {0, 1}, {150, -80}, {200, 90}, "REWIND");
    rewind->onPointerDown.AddListener([this] { ++downs; });
    rewind->onPointerUp.AddListener([this] { ++ups; });
    locked = kit.LabelledButton("Locked", canvas, {1, 1}, {-150, -80}, {200, 90}, "LOCKED");
    locked->interactable = false;
    locked->onClick.AddListener([this] { ++lockedClicks; });
    SceneObject* v = kit.Box("Volume", canvas, {0.5f, 0}, {0, 80}, {400, 40});
    volume = v->AddComponent<Slider>();
    kit.Box("Hidden", canvas, {0, 0}, {100, 100}, {100, 50})->SetActive(false);
  }
  // The Play listener leaves the time scale at 0, which would freeze game time for whatever test
  // runs next.
  void TearDown() override { Time::SetTimeScale(1); }

  void Run(const char* script, int frames) {
    InputScript s;
    std::string err;
    ASSERT_TRUE(s.Parse(script, "menu.txt", err)) << err;
    input.SetScript(std::move(s));
    // At 60 frames a second, 90 frames play 1.5 s of script. The count must reach past the last
    // event or that event never fires.
    for (int i = 0; i < frames; ++i) rt.Frame(1.0 / 60);
  }
};

TEST_F(ScriptedMenu, ClickPressAndReleaseReachTheButtonsByPath) {
  Run(R"(
0.1 press Canvas/Rewind Button
0.5 release Canvas/Rewind Button
0.6 click Locked
0.7 slide Canvas/Volume 0.75
1.0 click Canvas/Play
)", 90);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(lockedClicks, 0) << "a greyed button takes the press and does nothing";
  EXPECT_FLOAT_EQ(volume->value, 0.75f);
  EXPECT_EQ(plays, 1);
  // The script names one button just "Locked", without its canvas, so an empty list also shows
  // that a bare name is enough to find an object.
  EXPECT_TRUE(InputState::Get().errors().empty());
}

TEST_F(ScriptedMenu, EventsKeepComingWhileThePauseHoldsGameTime) {
  // Play pauses the game; the script's clock runs on, so the second click still happens.
  Run("0.2 click Canvas/Play\n0.6 click Canvas/Play\n", 60);
  EXPECT_EQ(plays, 2);
  // The scale is still 0, so the second click did arrive during the pause and not after it.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

TEST_F(ScriptedMenu, PressAndReleaseInOneFrameStillHoldForAFrame) {
  int heldFrames = 0;
  // Holds the frame number of the press until the release replaces it with the difference between
  // the two.
  rewind->onPointerDown.AddListener([&] { heldFrames = static_cast<int>(Time::frameCount()); });
  rewind->onPointerUp.AddListener([&] { heldFrames = static_cast<int>(Time::frameCount()) - heldFrames; });
  // The two events are 1 ms apart and a frame lasts about 16.7 ms, yet the release must come one
  // frame after the press, so that code checking once per frame sees the button held.
  Run("0.1 press Canvas/Rewind Button\n0.101 release Canvas/Rewind Button\n", 20);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(heldFrames, 1);
}

TEST_F(ScriptedMenu, WaitHoldsTheRestUntilTheObjectShowsAndKeepsTheSpacing) {
  // 60 frames cover a full second, well past the click's 0.2 s, so only the wait can be holding it
  // back.
  Run("0.1 wait Canvas/Hidden\n0.2 click Canvas/Play\n", 60);
  EXPECT_EQ(plays, 0) << "held while the object is hidden";
  rt.activeScene()->FindPath("Canvas/Hidden")->SetActive(true);
  // Four frames are about 0.067 s, short of the 0.1 s between the two lines; four more make about
  // 0.133 s and let the click through.
  for (int i = 0; i < 4; ++i) rt.Frame(1.0 / 60);
  EXPECT_EQ(plays, 0) << "the click comes 0.1 s after the object showed";
  for (int i = 0; i < 4; ++i) rt.Frame(1.0 / 60);
  EXPECT_EQ(plays, 1);
}

TEST_F(ScriptedMenu, MissingOrHiddenTargetsAreReportedWithTheirLine) {
  Run("0.1 click Canvas/Nope\n0.2 click Canvas/Hidden\n0.3 slide Canvas/Play 1\n0.4 click Canvas/Play\n", 40);
  const auto& errors = InputState::Get().errors();
  // Exactly three: each bad line is reported once, and the good click after them adds nothing.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("line 1: Canvas/Nope: no such object"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("line 2: Canvas/Hidden: the object is hidden"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("line 3: Canvas/Play: has no slider"), std::string::npos) << errors[2];
  EXPECT_EQ(plays, 1) << "the script goes on after a bad target";
}

TEST_F(ScriptedMenu, PointerEventsHitTestHeadless) {
  Vec2 c{640, 360};
  // The bare pointerdown uses the position set by the pointer line, the middle of Play. The touch
  // at x 1180 falls on Locked, which spans 1030 to 1230, so its zero clicks come from being greyed
  // out and not from a miss.
  Run("0.1 pointer 640 360\n0.2 pointerdown\n0.3 pointerup\n0.4 touch 2 began 1180 640\n0.5 touch 2 ended 1180 640\n", 40);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(play->object().GetComponent<RectTransform>()->rectCenter(), c);
  EXPECT_EQ(lockedClicks, 0);
}

}  // namespace
}  // namespace sr
