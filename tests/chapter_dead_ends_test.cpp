// A chapter stage always comes to an end a player can see: a wreck on a hazard loses it at once,
// and a win is never followed by the clock running out.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "mechanics/TimeLeft.h"
#include "platform/ProgressStore.h"
#include "platform/Rigidbody.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/VehicleController.h"
#include "race/GameManagerForChapter.h"
#include "shared/RaceNumbers.h"

namespace sr {
namespace {

// These tests play a real chapter scene in a headless session and check how it ends. Open must
// come first, since it starts the session on an in-memory store and finds the controller the
// checks read. The car is then placed by hand a short way from a hazard or the finish line, given
// a speed, and stepped until the result appears or a frame limit runs out. Panels and labels are
// found by their scene paths.
struct ChapterStage : ::testing::Test {
  Options o;
  std::unique_ptr<GameSession> session;
  GameManagerForChapter* gm = nullptr;
  void Open(int stage, bool autoplay) {
    o.headless = true;
    o.store = ":memory:";
    o.scene = "RACE 01";
    o.stage = stage;
    o.autoplay = autoplay;
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.ads = "off";
    session = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    gm = Scenes::FindComponent<GameManagerForChapter>();
    ASSERT_NE(gm, nullptr);
  }
  // Counts sixty steps to the second and drops any fraction, so 5.5 s is 330 steps.
  void RunFor(float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) session->Step();
  }
};

TEST_F(ChapterStage, AWreckOnAHazardShowsTheFailPanelWithinTwoSecondsAndPaysNothing) {
  Open(1, false);
  RunFor(5.5f);
  SceneObject* hazard = Scenes::Find("Props1/Hazard1");
  SceneObject* car = Scenes::Find("car1(Clone)");
  ASSERT_TRUE(hazard && car);
  // Aimed at the block from 12 m away at 70 km/h.
  Vec3 at = hazard->transform().position();
  Vec3 fwd = hazard->transform().forward();
  Quat facing = hazard->transform().rotation();
  auto* vc = car->GetComponent<VehicleController>();
  vc->ResetPose(at - fwd * 12.f + Vec3{0, 0.3f, 0}, facing);
  session->Step();
  vc->body()->SetVelocity(fwd * (70 / 3.6f));
  int frames = 0;
  // The wreck is recognised by the car's object leaving the scene, so it is looked up by name each
  // frame and not through the earlier pointer. At 19.4 m/s the 12 m take about 37 frames, well
  // inside the limit of 120.
  while (Scenes::Find("car1(Clone)") && frames < 120) {
    session->Step();
    ++frames;
  }
  ASSERT_EQ(Scenes::Find("car1(Clone)"), nullptr) << "the car never hit the hazard";
  float wreckedAt = Time::time();
  while (!gm->failpanel->activeSelf() && Time::time() - wreckedAt < 3) session->Step();
  EXPECT_TRUE(gm->failpanel->activeSelf());
  // The loop above waits up to 3 s, so a panel that comes late fails here with its real delay.
  EXPECT_LE(Time::time() - wreckedAt, 2.f);
  EXPECT_EQ(Scenes::Find("DriveCanvas/FailPanel/Title")->GetComponent<TextLabel>()->text, "WRECKED");
  EXPECT_FALSE(Scenes::Find("DriveCanvas/Controls")->activeSelf()) << "the result hides the controls";
  RunFor(5);
  EXPECT_FALSE(gm->FinishingPanel->activeSelf());
  EXPECT_EQ(ProgressStore::GetInt("Money"), 0);
  EXPECT_EQ(ProgressStore::GetInt("Batches"), 0);
}

// Put just short of the finish line without having driven the stage, rolling through it.
void RollThroughTheFinish(GameSession& session) {
  SceneObject* line = Scenes::Find("Trigger1/Finish");
  auto* vc = Scenes::Find("car1(Clone)")->GetComponent<VehicleController>();
  Vec3 fwd = line->transform().forward();
  vc->ResetPose(line->transform().position() - fwd * 8.f + Vec3{0, -1.5f, 0}, line->transform().rotation());
  session.Step();
  vc->body()->SetVelocity(fwd * 15.f);
  for (int f = 0; f < 120; ++f) session.Step();
}

TEST_F(ChapterStage, ACarThatDidNotDriveTheStageIsNoFinisher) {
  Open(1, false);
  RunFor(6);
  RollThroughTheFinish(*session);
  EXPECT_FALSE(gm->raceOver()) << "a car dropped at the line won the stage";
}

TEST_F(ChapterStage, AfterAWinTheClockStandsAndTheClearPanelShowsStageAndTime) {
  Open(1, true);
  auto* clock = Scenes::FindComponent<TimeLeft>();
  for (int f = 0; f < 120 * 60 && !gm->raceOver(); ++f) session->Step();
  ASSERT_TRUE(gm->outcome().won()) << "the bot did not finish stage 1";
  Scenes::Find("DriveCanvas/FinishingPanel/Next")->SetActive(false);  // the bot would press it
  float left = clock->timesecond;
  RunFor(60);  // far past the limit
  EXPECT_EQ(clock->timesecond, left);
  EXPECT_TRUE(gm->FinishingPanel->activeSelf());
  EXPECT_FALSE(gm->failpanel->activeSelf());
  EXPECT_NE(clock->secondleft->text, "GameOver my friend");
  EXPECT_EQ(Scenes::Find("DriveCanvas/FinishingPanel/Stage")->GetComponent<TextLabel>()->text, "STAGE 1");
  EXPECT_EQ(Scenes::Find("DriveCanvas/FinishingPanel/Time")->GetComponent<TextLabel>()->text,
            "TIME " + ClockText(gm->outcome().time, true));
  for (const char* live : {"Controls", "RewindButton", "BoostButton", "PauseButton", "LookBack", "TimeLimit"})
    EXPECT_FALSE(Scenes::Find(std::string("DriveCanvas/") + live)->activeSelf()) << live;
}

}  // namespace
}  // namespace sr
