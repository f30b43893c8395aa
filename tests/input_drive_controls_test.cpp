// The on-screen driving controls: each mobile style shows its parts and turns fingers (or tilt)
// into the steer, throttle and brake the player's car reads.
#include <gtest/gtest.h>

#include "platform/DriveControls.h"
#include "platform/VehicleSettings.h"
#include "ui_scene.h"

namespace sr {
namespace {

using T = InputEvent::Type;

struct DriveControlsTest : testkit::UiScene {
  DriveControls* controls = nullptr;
  SceneObject *arrows = nullptr, *wheelGroup = nullptr;
  Button* wheel = nullptr;

  void SetUp() override {
    Open("race");
    SceneObject* canvas = kit.Canvas("DriveCanvas");
    arrows = kit.Rect("Arrows", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Button* left = kit.LabelledButton("Left", arrows, {0, 1}, {100, -100}, {150, 150}, "<");
    Button* right = kit.LabelledButton("Right", arrows, {0, 1}, {280, -100}, {150, 150}, ">");
    wheelGroup = kit.Rect("WheelGroup", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    wheel = kit.LabelledButton("Wheel", wheelGroup, {0, 1}, {200, -200}, {300, 300}, "");  // centre 200, 520
    wheel->object().AddComponent<Image>()->sprite = "wheel";
    Button* gas = kit.LabelledButton("Gas", canvas, {1, 1}, {-100, -100}, {150, 150}, "GAS");
    Button* brake = kit.LabelledButton("Brake", canvas, {1, 1}, {-280, -100}, {150, 150}, "BRAKE");
    controls = canvas->AddComponent<DriveControls>();
    controls->leftButton = left;
    controls->rightButton = right;
    controls->gasButton = gas;
    controls->brakeButton = brake;
    controls->wheel = wheel;
    controls->steerButtons = arrows;
    controls->wheelGroup = wheelGroup;
  }
  // Steering eases in over frames: a coarse frame keeps the cases short.
  void Frame(std::initializer_list<InputEvent> events = {}) { UiScene::Frame(events, 0.05); }
  static InputEvent Tilt(float x) {
    InputEvent e;
    e.type = T::Tilt;
    e.tilt = {x, -0.8f, -0.6f};
    return e;
  }
};

// The arrows steer as the arrow keys do: full lock from the first frame, centred on letting go
// (the car's steering eases both alike).
TEST_F(DriveControlsTest, TouchButtonsSteerAsPromptlyAsTheKeysAndPedalsDrive) {
  Frame();
  EXPECT_TRUE(arrows->activeSelf());
  EXPECT_FALSE(wheelGroup->activeSelf());
  Frame({Finger(1, TouchPhase::Began, {280, 620}), Finger(2, TouchPhase::Began, {1180, 620})});
  EXPECT_FLOAT_EQ(OnScreenDrive().steer, 1);
  EXPECT_FLOAT_EQ(OnScreenDrive().throttle, 1);
  EXPECT_FLOAT_EQ(OnScreenDrive().brake, 0);
  EXPECT_TRUE(OnScreenDrive().active);
  Frame({Finger(1, TouchPhase::Ended, {280, 620}), Finger(2, TouchPhase::Ended, {1180, 620})});
  EXPECT_FLOAT_EQ(OnScreenDrive().steer, 0);
  EXPECT_FLOAT_EQ(OnScreenDrive().throttle, 0);
  EXPECT_FALSE(OnScreenDrive().active);
}

TEST_F(DriveControlsTest, StyleFollowsTheVehiclePackageUnlessSetInTheScene) {
  struct Case {
    int field;
    VehicleSettings::ControlStyle package;
    int shown;
  };
  for (Case c : {Case{0, VehicleSettings::TouchButtons, 1}, Case{0, VehicleSettings::Tilt, 2},
                 Case{0, VehicleSettings::SteeringWheel, 3}, Case{3, VehicleSettings::Tilt, 3},
                 Case{1, VehicleSettings::SteeringWheel, 1}}) {
    controls->style = c.field;
    VehicleSettings::SetControlStyle(c.package);
    Frame();
    EXPECT_EQ(controls->activeStyle(), c.shown);
    EXPECT_EQ(arrows->activeSelf(), c.shown == 1);
    EXPECT_EQ(wheelGroup->activeSelf(), c.shown == 3);
  }
}

TEST_F(DriveControlsTest, TiltSteersPastTheDeadZone) {
  controls->style = 2;
  struct Case {
    float x, steer;
  };
  // sensitivity 2.2 per g beyond the 0.05 g dead zone, capped at full lock.
  for (Case c : {Case{0.03f, 0}, Case{-0.03f, 0}, Case{0.25f, 0.44f}, Case{-0.25f, -0.44f}, Case{0.9f, 1}}) {
    Frame({Tilt(c.x)});
    EXPECT_NEAR(OnScreenDrive().steer, c.steer, 1e-4) << c.x;
    EXPECT_EQ(OnScreenDrive().active, c.steer != 0);
  }
}

TEST_F(DriveControlsTest, WheelTurnsWithTheFingerUpToItsLockAndSpringsBack) {
  controls->style = 3;
  Frame();
  ASSERT_TRUE(wheelGroup->activeSelf());
  Vec2 c = wheel->object().GetComponent<RectTransform>()->rectCenter();
  ASSERT_EQ(c, (Vec2{200, 520}));
  // Grab the rim at the top and drag a quarter turn clockwise to the right-hand side.
  Frame({Finger(1, TouchPhase::Began, {200, 400})});
  EXPECT_FLOAT_EQ(controls->wheelAngle(), 0);
  Frame({Finger(1, TouchPhase::Moved, {285, 435})});
  Frame({Finger(1, TouchPhase::Moved, {320, 520})});
  EXPECT_NEAR(controls->wheelAngle(), 90, 0.01);
  EXPECT_NEAR(OnScreenDrive().steer, 90.f / 135.f, 1e-4);
  EXPECT_NEAR(wheel->object().GetComponent<Image>()->rotation, 90, 0.01) << "the picture turns too";
  // On past the lock: the wheel stops at 135 and turning back moves it at once.
  Frame({Finger(1, TouchPhase::Moved, {285, 605})});
  Frame({Finger(1, TouchPhase::Moved, {200, 640})});
  EXPECT_NEAR(controls->wheelAngle(), 135, 0.01);
  EXPECT_FLOAT_EQ(OnScreenDrive().steer, 1);
  Frame({Finger(1, TouchPhase::Moved, {285, 605})});
  EXPECT_NEAR(controls->wheelAngle(), 90, 0.5);
  Frame({Finger(1, TouchPhase::Ended, {285, 605})});
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(controls->wheelAngle(), 0);
  EXPECT_FALSE(OnScreenDrive().active);
}

}  // namespace
}  // namespace sr
