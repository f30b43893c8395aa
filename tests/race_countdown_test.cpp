// The countdown that opens every race: the order and timing of the figures, when the cars are
// held back and released, the displays that come with GO, the music ramp, and pausing.
#include <gtest/gtest.h>

#include <functional>

#include "modes/PositionGameManager.h"
#include "platform/Audio.h"
#include "platform/Rigidbody.h"
#include "platform/VehicleController.h"
#include "platform/VehicleSettings.h"
#include "race/CountDown.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

// Builds a small race start around a CountDown, runs it frame by frame and checks what is shown,
// heard and driven at given moments. Build makes the scene, runs one frame and records the start
// in t0; it has to come before RunTo and the checks on cars, which depend on the pointers and the
// time it sets. Time is game time counted from t0, so a pause stretches the real wait but not the
// schedule. The last test skips Build, since it looks at what creating a CountDown does to the
// stored steering style.
struct CountDownTest : RaceScene {
  SceneObject *three = nullptr, *two = nullptr, *one = nullptr, *go = nullptr, *watch = nullptr,
             *pause = nullptr, *introCam = nullptr, *raceCam = nullptr;
  std::vector<SceneObject*> controls;
  AudioSource *music = nullptr, *beeps = nullptr;
  std::vector<VehicleController*> rivals;
  VehicleController* player = nullptr;
  CountDown* cd = nullptr;
  PositionGameManager* position = nullptr;
  double t0 = 0;

  static VehicleController* Car(SceneObject* o) {
    o->AddComponent<Rigidbody>();
    return o->AddComponent<VehicleController>();
  }

  void Build(int rivalCount = 2, bool withPosition = true) {
    three = Root("3", false);
    two = Root("2", false);
    one = Root("1", false);
    // GO, the watch, the pause button and the controls start out shown, so finding them hidden at
    // t = 0 is the countdown's doing. The figures and the cameras start switched off for the
    // opposite reason.
    go = Root("GO");
    watch = Root("Watch");
    pause = Root("PauseButton");
    introCam = Root("IntroCamera", false);
    raceCam = Root("RaceCamera", false);
    for (int i = 0; i < 2; ++i) controls.push_back(Root("Control" + std::to_string(i)));
    music = Root("Music")->AddComponent<AudioSource>();
    beeps = Root("Beeps")->AddComponent<AudioSource>();
    // Off and at 0.2, so that the check at the start can tell that the countdown has switched the
    // sound on and raised it to full volume.
    beeps->SetEnabled(false);
    beeps->volume = 0.2f;
    for (int i = 0; i < rivalCount; ++i) rivals.push_back(Car(Root("Rival" + std::to_string(i), true, "Enemy")));
    // The player's car is not handed to the countdown, unlike the rivals. The countdown has to
    // find it by itself, which the check at 2.05 s confirms through Playercarmotion.
    player = Car(Root("car1(Clone)", true, "Player"));
    auto o = Pending("GameManager");
    cd = Prepare<CountDown>(*o);
    if (withPosition) position = Prepare<PositionGameManager>(*o);
    cd->countdown3 = three;
    cd->countdown2 = two;
    cd->countdown1 = one;
    cd->GO = go;
    cd->timerWatch = watch;
    cd->pausebuttonVisible = pause;
    cd->soundsource = music;
    cd->go321 = beeps;
    cd->Camera1 = introCam;
    cd->MainCamera = raceCam;
    for (auto* c : controls) cd->ControllerUi.push_back(c);
    for (auto* r : rivals) cd->controlcar.push_back(r);
    // The object is placed in the scene after its fields are filled in, because the countdown
    // reads them as soon as it starts.
    Place(std::move(o));
    Frames(1);  // the countdown starts before this frame's updates
    t0 = Time::timeExact();
  }
  // Game time since the countdown started.
  double Elapsed() const { return Time::timeExact() - t0; }
  // Runs whole frames until the time is reached, so it can overshoot by less than one frame; the
  // 1e-9 keeps rounding from adding an extra one. A time already passed returns at once. With the
  // time scale at 0 the loop would not end, because game time stands still.
  void RunTo(double t) {
    while (Elapsed() < t - 1e-9) Frames(1);
  }
  // True for an empty list. It is also not the opposite of RivalsHeld: with one rival released and
  // one held, both return false.
  bool RivalsDriven() const {
    bool all = true;
    for (auto* r : rivals) all = all && r->enable;
    return all;
  }
  bool RivalsHeld() const {
    bool none = true;
    for (auto* r : rivals) none = none && !r->enable;
    return none;
  }
};

TEST_F(CountDownTest, HoldsBackCountsAndReleasesOnTime) {
  Build();
  // At t = 0: everything held back, intro camera and countdown sound on.
  for (auto* c : controls) EXPECT_FALSE(Shown(c));
  EXPECT_FALSE(Shown(watch) || Shown(pause) || Shown(go));
  EXPECT_FALSE(music->enabled());
  EXPECT_TRUE(beeps->enabled());
  EXPECT_FLOAT_EQ(beeps->volume, 1.f);
  EXPECT_TRUE(Shown(introCam));
  EXPECT_FALSE(position->enabled());
  EXPECT_TRUE(RivalsHeld());
  // The player's car is still free at this point, unlike the rivals; it is held from 2 s on.
  EXPECT_TRUE(player->enable);

  struct Step {
    double at;
    std::function<void()> check;
  };
  // The times must rise, since RunTo cannot go back. Checks sit 0.05 s either side of a change,
  // three frames at 60 a second: 1.45 s is frame 87, the 3 appears at frame 90, and 1.55 s is
  // frame 93. That leaves room for a frame of overshoot. The later entries follow the music: off
  // until 10 s, then 0.15, 0.3 from 40 s, 0.5 from 90 s and back to 0.3 from 140 s.
  const Step steps[] = {
      {1.45, [&] { EXPECT_FALSE(Shown(three)); EXPECT_FALSE(Shown(controls[0])); }},
      // Controls and the 3 at 1.5 s; the player car is not held back before 2 s.
      {1.55, [&] { EXPECT_TRUE(Shown(three)); EXPECT_TRUE(Shown(controls[1])); EXPECT_TRUE(player->enable); }},
      {1.95, [&] { EXPECT_TRUE(player->enable); }},
      {2.05, [&] { EXPECT_FALSE(player->enable); EXPECT_EQ(cd->Playercarmotion.get(), &player->object()); }},
      {3.05, [&] { EXPECT_FALSE(Shown(three)); EXPECT_TRUE(Shown(two)); }},
      {4.45, [&] { EXPECT_TRUE(Shown(two)); EXPECT_TRUE(RivalsHeld()); EXPECT_FALSE(player->enable); }},
      // The cars go when the 1 shows, half a second before GO.
      {4.55, [&] {
         EXPECT_FALSE(Shown(two));
         EXPECT_TRUE(Shown(one));
         EXPECT_FALSE(Shown(introCam));
         EXPECT_TRUE(Shown(raceCam));
         EXPECT_TRUE(RivalsDriven());
         EXPECT_TRUE(player->enable);
         // Half a second lies between the release and GO, so the cars are already free while these
         // displays are still hidden.
         EXPECT_FALSE(Shown(go) || Shown(watch) || Shown(pause));
         EXPECT_FALSE(position->enabled());
       }},
      {5.05, [&] {
         EXPECT_TRUE(Shown(go) && Shown(pause) && Shown(watch));
         EXPECT_FALSE(Shown(one));
         EXPECT_TRUE(position->enabled());
       }},
      {6.05, [&] { EXPECT_FALSE(Shown(go)); EXPECT_FALSE(beeps->enabled()); EXPECT_FALSE(music->enabled()); }},
      {10.05, [&] { EXPECT_TRUE(music->enabled()); EXPECT_FLOAT_EQ(music->volume, 0.15f); }},
      {39.95, [&] { EXPECT_FLOAT_EQ(music->volume, 0.15f); }},
      {40.05, [&] { EXPECT_FLOAT_EQ(music->volume, 0.3f); }},
      {90.05, [&] { EXPECT_FLOAT_EQ(music->volume, 0.5f); }},
      {140.05, [&] { EXPECT_FLOAT_EQ(music->volume, 0.3f); }},
      {200, [&] { EXPECT_FLOAT_EQ(music->volume, 0.3f); EXPECT_TRUE(RivalsDriven() && player->enable); }},
  };
  for (const Step& s : steps) {
    RunTo(s.at);
    // Adds the time of the step to a failure message, which the lambdas do not mention themselves.
    SCOPED_TRACE(testing::Message() << "t = " << s.at);
    s.check();
  }
}

TEST_F(CountDownTest, PauseAtThreePointTwoHoldsTheTwoAndDelaysTheRelease) {
  Build();
  RunTo(3.2);
  Time::SetTimeScale(0);
  // Frames go on running while game time stands still, so a countdown that counted frames or real
  // time would move on here and fail.
  Frames(600);  // ten seconds of real time
  EXPECT_TRUE(Shown(two));
  EXPECT_TRUE(RivalsHeld());
  EXPECT_FALSE(player->enable);
  Time::SetTimeScale(1);
  // The 1 is due at 4.5 s and the pause came at 3.2 s, so 1.3 s remain. The checks at 1.25 and
  // 1.35 s after resuming lie just before and just after it.
  const double resumed = Elapsed();
  RunTo(resumed + 1.25);
  EXPECT_TRUE(Shown(two));
  EXPECT_TRUE(RivalsHeld());
  RunTo(resumed + 1.35);
  EXPECT_TRUE(Shown(one));
  EXPECT_TRUE(RivalsDriven());
  EXPECT_TRUE(player->enable);
}

TEST_F(CountDownTest, WithoutRivalsOnlyThePlayerCarIsHeldAndReleased) {
  Build(/*rivalCount=*/0);
  // With no rivals RivalsHeld would be true whatever happened, so the player's car is checked
  // directly, inside and after its hold from 2 to 4.5 s.
  RunTo(3);
  EXPECT_FALSE(player->enable);
  RunTo(4.6);
  EXPECT_TRUE(player->enable);
}

TEST_F(CountDownTest, WithoutAPositionDisplayTheRaceStillStarts) {
  // Must exist before Build, because the message is logged while the scene is being built.
  LogLines log;
  Build(2, /*withPosition=*/false);
  EXPECT_EQ(log.Count("CountDown needs a PositionGameManager on its own object"), 1);
  // Just past 5 s, the moment when the position display would be switched on; the countdown has to
  // get through it without one.
  RunTo(5.1);
  EXPECT_TRUE(RivalsDriven());
  EXPECT_TRUE(player->enable);
  EXPECT_TRUE(Shown(go));
}

TEST_F(CountDownTest, StoredSteeringStyleIsAppliedAtCreation) {
  // For 1 to 3 the style before differs from the one expected, so a countdown that did nothing
  // would fail. A stored 2 must turn TouchButtons into Tilt, while 0 and the unknown 7 must leave
  // the style as it was.
  struct Case { int stored; VehicleSettings::ControlStyle before, after; };
  const Case cases[] = {
      {1, VehicleSettings::SteeringWheel, VehicleSettings::TouchButtons},
      {2, VehicleSettings::TouchButtons, VehicleSettings::Tilt},
      {3, VehicleSettings::TouchButtons, VehicleSettings::SteeringWheel},
      {0, VehicleSettings::Tilt, VehicleSettings::Tilt},  // never chosen: the package keeps its own
      {7, VehicleSettings::SteeringWheel, VehicleSettings::SteeringWheel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Stored before the countdown is made, since the value is applied at creation; no frame is run
    // before the check.
    ProgressStore::SetInt("CarControl", c.stored);
    VehicleSettings::SetControlStyle(c.before);
    Make<CountDown>("Countdown" + std::to_string(c.stored), [](CountDown&) {});
    EXPECT_EQ(VehicleSettings::controlStyle(), c.after);
  }
  // The style is global and outlasts this test, so it is set back to a fixed value for those that
  // follow.
  VehicleSettings::SetControlStyle(VehicleSettings::TouchButtons);
}

}  // namespace
}  // namespace sr::racetest
