// Progress along a course: only a car that drove it, in its direction, reaches its finish or its
// checkpoints; reversing, standing, jumping ahead or coming across open ground never counts, and
// driving against the course for over 2 s shows WRONG WAY.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "modes/GameManager.h"
#include "platform/RoadBuilder.h"
#include "platform/RoadPlacer.h"
#include "platform/Rigidbody.h"
#include "race/CourseProgress.h"
#include "race/WinningTrigger.h"
#include "race/WrongWayNotice.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

constexpr float kStartAt = 14, kFinishBefore = 30, kSpeed = 20;  // m, m, m/s

struct CourseTest : RaceScene {
  RoadBuilder* road = nullptr;
  CourseProgress* course = nullptr;
  SceneObject *finish = nullptr, *car = nullptr, *notice = nullptr;
  Collider* carCollider = nullptr;
  GameManager* gm = nullptr;
  float at = 0;  // where the car is along the road

  // A closed loop of about 940 m, or a straight open road of 1 km.
  void Build(bool closed) {
    auto o = Pending("Road");
    road = Prepare<RoadBuilder>(*o);
    if (closed) {
      for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24;
        road->points.push_back({150 * std::cos(a) - 150, 0, 150 * std::sin(a)});
      }
    } else {
      road->points = {{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}};
    }
    road->closed = closed;
    course = Prepare<CourseProgress>(*o);
    Place(std::move(o));
    gm = Make<GameManager>("GameManager", [](GameManager&) {});
    auto f = Pending("Finish");
    auto* placer = Prepare<RoadPlacer>(*f);
    placer->road = road;
    placer->distance = -kFinishBefore;
    Prepare<WinningTrigger>(*f)->gameManager = Ref<Component>(gm);
    finish = Place(std::move(f));
    notice = Root("WrongWay", false);
    Make<WrongWayNotice>("Notice", [&](WrongWayNotice& w) {
      w.notice = notice;
      w.gamemanager = Ref<Component>(gm);
    });
    car = Root("car1(Clone)", true, "Player");
    carCollider = car->AddComponent<BoxCollider>();
    Put(kStartAt);
    Frames(1);
  }
  void Put(float along, float lateral = 0) {
    at = along;
    car->transform().SetPosition(road->PointAt(along, lateral, 0.5f));
  }
  // Drives the car along the road at speed (negative: against the course) for seconds.
  void Drive(float speed, float seconds, float lateral = 0) {
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
      Put(road->isClosed() ? std::fmod(at + speed / 60 + road->length(), road->length())
                           : std::clamp(at + speed / 60, 0.f, road->length()),
          lateral);
      Frames(1);
    }
  }
  float finishAt() const { return road->length() - kFinishBefore; }
  bool Admitted() const { return CourseProgress::Admits(*finish, *carCollider); }
  void Step(int frames) { Frames(frames); }
};

TEST_F(CourseTest, OnlyTheLapDrivenInTheRaceDirectionReachesTheFinish) {
  struct Case {
    const char* name;
    bool closed;
    std::function<void(CourseTest&)> drive;
    bool reaches;
  };
  const Case cases[] = {
      {"the whole lap", true, [](CourseTest& t) { t.Drive(kSpeed, (t.finishAt() - kStartAt - 2) / kSpeed); }, true},
      {"reversing from the grid onto the line", true,
       [](CourseTest& t) { t.Drive(-kSpeed, (kStartAt + kFinishBefore + 2) / kSpeed); }, false},
      {"standing on the grid", true, [](CourseTest& t) { t.Drive(0, 60); }, false},
      {"put down before the line", false, [](CourseTest& t) { t.Put(t.finishAt() - 3); t.Step(2); }, false},
      {"a little way, then across open ground to the line", true,
       [](CourseTest& t) {
         t.Drive(kSpeed, 5);
         t.Drive(kSpeed, 1, 60);  // 60 m off the road
         t.Put(t.finishAt() - 30, 60);
         t.Step(1);
         t.Drive(kSpeed, 1.4f);
       },
       false},
      {"the lap with a rewind 50 m back on the way", true,
       [](CourseTest& t) {
         t.Drive(kSpeed, 20);
         t.Put(t.at - 50);
         t.Step(1);
         t.Drive(kSpeed, (t.finishAt() - t.at - 2) / kSpeed);
       },
       true},
      {"the straight, driven", false,
       [](CourseTest& t) { t.Drive(kSpeed, (t.finishAt() - kStartAt - 2) / kSpeed); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Build(c.closed);
    c.drive(*this);
    EXPECT_EQ(Admitted(), c.reaches) << "driven " << course->Driven(*car) << " m";
    // The finish line itself follows: the rival controller ends the race only for a finisher.
    finish->GetComponent<WinningTrigger>()->OnTriggerEnter(*carCollider);
    EXPECT_EQ(gm->outcome().won(), c.reaches);
    TearDown();
  }
}

TEST_F(CourseTest, DrivingAgainstTheCourseForOverTwoSecondsShowsWrongWayUntilItTurnsBack) {
  Build(true);
  Drive(kSpeed, 3);
  EXPECT_FALSE(notice->activeSelf());
  Drive(-kSpeed, 1.9f);
  EXPECT_FALSE(notice->activeSelf());
  Drive(-kSpeed, 0.2f);
  EXPECT_TRUE(notice->activeSelf());
  Drive(0, 3);  // standing still, still facing the wrong way round
  EXPECT_TRUE(notice->activeSelf());
  Drive(kSpeed, 0.1f);
  EXPECT_FALSE(notice->activeSelf());
  auto* body = car->AddComponent<Rigidbody>();
  body->isKinematic = true;  // a rewind carries it back along its path: not the wrong way
  Drive(-kSpeed, 3);
  EXPECT_FALSE(notice->activeSelf());
  body->isKinematic = false;
  Drive(-kSpeed, 2.5f);
  EXPECT_TRUE(notice->activeSelf());
  gm->LossTheGame();  // a race that is over shows none
  Frames(1);
  EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
}  // namespace sr::racetest
