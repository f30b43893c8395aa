// Assists of the control page: the steering pull leaves a car holding its line in the middle
// alone, pulls back towards the centre line, steadies a drift and never takes more than a
// quarter lock; auto-accelerate holds the throttle until the brake is pressed; toggles flip
// their key.
#include <gtest/gtest.h>

#include "frontend/SettingToggle.h"
#include "platform/DriveAssist.h"
#include "physics_fixture.h"
#include "platform/ProgressStore.h"
#include "platform/RoadBuilder.h"
#include "scene_kit.h"

namespace sr {
namespace {

TEST(SteeringAssist, PullsBackTowardsTheCentreLineGently) {
  struct Case { float offsetRight, driftRight, pull; } cases[] = {
      {0, 0, 0},          {0.75f, 0, 0},      {-0.7f, 0, 0},       {1.75f, 0, -0.08f}, {-1.75f, 0, 0.08f},
      {9, 0, -0.25f},     {-30, 0, 0.25f},    {0, 1, -0.1f},       {0.3f, -2, 0.2f},
      // Drifting back from beyond the band: the pull eases off, and a fast return is slowed.
      {1.75f, -0.5f, -0.03f}, {1.75f, -0.8f, 0}, {1.75f, -1.3f, 0.05f}, {2, 9, -0.25f}};
  for (const Case& c : cases)
    EXPECT_NEAR(DriveAssist::Pull(c.offsetRight, c.driftRight), c.pull, 1e-5f) << c.offsetRight << " " << c.driftRight;
}

// On a stage road: the drift is measured between steps on the road the car is on, and a jump
// (a rewind) starts afresh instead of reading as a drift of metres in a step.
struct SteeringAssistOnARoad : testing::PhysicsFixture {
  // A straight 400 m road.
  RoadBuilder* StraightRoad() {
    SceneObject* o = Make("Road");
    auto* road = o->AddComponent<RoadBuilder>();
    road->points = {{0, 0, 0}, {0, 0, 200}, {0, 0, 400}};
    o->SetActive(true);
    return road;
  }
};

TEST_F(SteeringAssistOnARoad, FindsTheRoadAndMeasuresTheDrift) {
  RoadBuilder* road = StraightRoad();
  DriveAssist assist;
  assist.steeringAssist = true;
  Vec3 right = road->PointAt(100, 1) - road->PointAt(100);
  // A driver with a hand on the wheel: the pull is what comes on top of its input.
  const float hand = 0.05f;
  auto steerAt = [&](float along, float offsetRight) {
    return assist.Apply({hand, 0, 0}, road->PointAt(along, 0) + right * offsetRight).steer - hand;
  };
  EXPECT_FLOAT_EQ(steerAt(100, 0.5f), 0);
  EXPECT_NEAR(steerAt(101, 0.52f), DriveAssist::Pull(0.52f, 1), 1e-3f);  // 2 cm in a 0.02 s step
  EXPECT_NEAR(steerAt(102, 1.75f), -0.25f, 1e-3f);
  EXPECT_NEAR(steerAt(300, 1.75f), DriveAssist::Pull(1.75f, 0), 1e-3f);
  EXPECT_NEAR(steerAt(301, -1.75f), 0.25f, 1e-3f);
}

// The assist steadies a driver who steers; it must not drive a course for one who doesn't.
TEST_F(SteeringAssistOnARoad, LetsGoOfACarNobodySteers) {
  RoadBuilder* road = StraightRoad();
  DriveAssist assist;
  assist.steeringAssist = true;
  Vec3 off = road->PointAt(100, 1.75f);
  EXPECT_EQ(assist.Apply({0, 0, 0}, off).steer, 0) << "nobody has steered yet";
  EXPECT_NE(assist.Apply({0.05f, 0, 0}, off).steer, 0.05f);
  int steps = static_cast<int>(DriveAssist::kHandsOffAfter / Time::fixedDeltaTime());
  for (int i = 0; i < steps - 1; ++i) EXPECT_NE(assist.Apply({0, 0, 0}, off).steer, 0) << "step " << i;
  for (int i = 0; i < 5; ++i) assist.Apply({0, 0, 0}, off);
  EXPECT_EQ(assist.Apply({0, 0, 0}, off).steer, 0) << "hands off for longer than the assist waits";
}

TEST(AutoAccelerate, HoldsTheThrottleUntilTheBrakeIsPressed) {
  ProgressStore::DeleteAll();
  ProgressStore::SetInt(DriveAssist::kAutoAccelerateKey, 1);
  DriveAssist assist;
  assist.LoadSettings();
  EXPECT_TRUE(assist.autoAccelerate);
  EXPECT_FALSE(assist.steeringAssist);
  struct Case { DriveAssist::Controls in, out; } cases[] = {
      {{0, 0, 0}, {0, 1, 0}}, {{0.4f, 0.3f, 0}, {0.4f, 1, 0}}, {{-1, 0, 1}, {-1, 0, 1}}, {{0, 1, 0.5f}, {0, 1, 0.5f}}};
  for (const Case& c : cases) {
    DriveAssist::Controls out = assist.Apply(c.in, {0, 0, 0});
    EXPECT_EQ(out.steer, c.out.steer);
    EXPECT_EQ(out.throttle, c.out.throttle) << c.in.throttle << " " << c.in.brake;
    EXPECT_EQ(out.brake, c.out.brake);
  }
  ProgressStore::DeleteAll();
}
TEST(SettingToggleTest, FlipsItsKeyAndNamesTheState) {
  ProgressStore::DeleteAll();
  Runtime rt;
  testkit::SceneKit kit{rt};
  rt.OpenEmptyScene("menu");
  SceneObject* canvas = kit.Canvas("Canvas");
  Button* b = kit.LabelledButton("Ghosts", canvas, {0.5f, 0.5f}, {0, 0}, {200, 60}, "GHOSTS");
  auto* toggle = b->object().AddComponent<SettingToggle>();
  toggle->key = "GhostsOff";
  toggle->caption = "GHOSTS";
  toggle->invert = true;
  toggle->label = b->object().GetComponentInChildren<TextLabel>();
  rt.Frame(1.0 / 60);
  EXPECT_EQ(toggle->label->text, "GHOSTS: ON");
  toggle->Toggle();
  EXPECT_EQ(ProgressStore::GetInt("GhostsOff"), 1);
  EXPECT_EQ(toggle->label->text, "GHOSTS: OFF");
  toggle->Toggle();
  EXPECT_EQ(ProgressStore::GetInt("GhostsOff"), 0);
}

}  // namespace
}  // namespace sr
