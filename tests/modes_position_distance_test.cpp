// The rival race's place and distance-left displays: ranking by distance to the shared target
// (ties behind), the target cycling through the waypoints, and the route measured and counted
// down by markers that only the player's car can pass.
#include <gtest/gtest.h>

#include "modes/DistanceFormula.h"
#include "modes/PositionGameManager.h"
#include "modes/TestDistanceFormula.h"
#include "modes/TriggerPOint.h"
#include "platform/Rigidbody.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

struct PositionTest : RaceScene {
  SceneObject* player = nullptr;
  std::array<SceneObject*, 4> rivals{};
  std::vector<SceneObject*> waypoints;
  TextLabel* label = nullptr;
  PositionGameManager* pos = nullptr;

  void Build(int waypointCount = 5) {
    player = Root("car1(Clone)", true, "Player");
    for (int i = 0; i < 4; ++i) rivals[static_cast<size_t>(i)] = Root("Rival" + std::to_string(i), true, "Enemy");
    for (int i = 0; i < waypointCount; ++i) {
      waypoints.push_back(Root("Waypoint" + std::to_string(i)));
      waypoints.back()->transform().SetPosition({0, 0, 100.f * static_cast<float>(i)});
    }
    label = Root("Position")->AddComponent<TextLabel>();
    label->text = "-";
    pos = Make<PositionGameManager>("GameManager", [&](PositionGameManager& p) {
      for (auto* w : waypoints) p.waypoint.push_back(w);
      for (size_t i = 0; i < 4; ++i) p.EnemyCar[i] = rivals[i];
      p.Position = label;
    });
  }
  // Distances from the first waypoint (at the origin) along x.
  void Place(float playerAt, std::array<float, 4> rivalsAt) {
    player->transform().SetPosition({playerAt, 0, 0});
    for (size_t i = 0; i < 4; ++i) rivals[i]->transform().SetPosition({rivalsAt[i], 0, 0});
  }
};

TEST_F(PositionTest, PlaceIsTheNumberOfCarsAtThePlayersDistanceOrNearer) {
  Build();
  struct Case { float player; std::array<float, 4> rivals; const char* shown; };
  const Case cases[] = {
      {1, {5, 6, 7, 8}, "1 /  5"},
      {9, {5, 6, 7, 8}, "5 /  5"},
      {6.5f, {5, 6, 7, 8}, "3 /  5"},
      {3, {3, 6, 7, 8}, "2 /  5"},    // level with a rival, both nearest: behind it
      {-3, {3, 3, 7, 8}, "3 /  5"},   // distance, not direction, counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Place(c.player, c.rivals);
    Frames(1);
    EXPECT_EQ(label->text, c.shown);
  }
  EXPECT_EQ(pos->PlayerCar.get(), player);  // found by name
  EXPECT_EQ(PositionGameManager::positiongame.get(), pos);
}

TEST_F(PositionTest, TheTargetCyclesThroughTheWaypoints) {
  Build();
  std::vector<int> seen{pos->number};
  for (int i = 0; i < 5; ++i) {
    pos->CalltheTrigger();
    seen.push_back(pos->number);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0}));
  pos->CalltheTrigger();
  Place(0, {0, 50, 300, 400});
  player->transform().SetPosition({0, 0, 100});  // on the new target
  Frames(1);
  EXPECT_EQ(pos->waypointlog.get(), waypoints[1]);
  EXPECT_EQ(label->text, "1 /  5");
}

TEST_F(PositionTest, NoWaypointsMissingRivalsOrDisabledLeaveTheDisplayAlone) {
  Build(/*waypointCount=*/0);
  Frames(2);
  EXPECT_EQ(label->text, "-");

  auto* other = Make<PositionGameManager>("Other", [&](PositionGameManager& p) {
    p.waypoint.push_back(Root("W"));
    p.EnemyCar[0] = rivals[0];
    p.Position = label;
  });
  Frames(2);
  EXPECT_EQ(label->text, "-");
  EXPECT_EQ(PositionGameManager::positiongame.get(), pos);  // the first one stays the shared one

  for (size_t i = 1; i < 4; ++i) other->EnemyCar[i] = rivals[i];
  Place(1, {5, 6, 7, 8});
  other->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(label->text, "-");
  other->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(label->text, "1 /  5");
}

struct DistanceTest : RaceScene {
  TextLabel* label = nullptr;
  DistanceFormula* df = nullptr;
  std::vector<TriggerPOint*> markers;
  Collider *player = nullptr, *rival = nullptr;

  void Build(int points) {
    label = Root("Left")->AddComponent<TextLabel>();
    label->text = "start";
    df = Make<DistanceFormula>("Distance", [&](DistanceFormula& d) {
      for (int i = 0; i < points; ++i) {
        SceneObject* p = Root("Route" + std::to_string(i));
        p->transform().SetPosition({0, 0, 100.f * static_cast<float>(i)});
        d.distancepoints.push_back(p);
      }
      d.leftdistance = label;
    });
    for (int i = 0; i < 6; ++i)
      markers.push_back(Root("Marker" + std::to_string(i))->AddComponent<TriggerPOint>());
    player = Car("car1(Clone)", "Player");
    rival = Car("Rival", "Enemy");
    Frames(1);
  }
  // The marker tests the tag of the body the collider belongs to.
  Collider* Car(const std::string& name, const std::string& tag) {
    SceneObject* car = Root(name, true, tag);
    car->AddComponent<Rigidbody>();
    SceneObject* shell = Child(car, "Shell");
    return shell->AddComponent<BoxCollider>();
  }
};

TEST_F(DistanceTest, MarkersCountTheRouteDownSegmentBySegment) {
  Build(5);
  EXPECT_FLOAT_EQ(df->Totaldistance, 400);
  EXPECT_FLOAT_EQ(df->carcoverdistance, 400);
  EXPECT_EQ(label->text, "start");  // not written until the first marker
  const char* expected[] = {"300 Mtr", "200 Mtr", "100 Mtr", "0 Mtr", "0 Mtr"};
  for (int i = 0; i < 5; ++i) {
    markers[static_cast<size_t>(i)]->OnTriggerEnter(*player);
    EXPECT_EQ(label->text, expected[i]) << "marker " << i;
  }
  EXPECT_EQ(df->trigger, 4);  // the fifth changed nothing
}

TEST_F(DistanceTest, ARivalLeavesAMarkerArmedAndThePlayerCountsItOnce) {
  Build(5);
  SceneObject* marker = &markers[0]->object();
  markers[0]->OnTriggerEnter(*rival);
  EXPECT_EQ(df->trigger, -1);
  markers[0]->OnTriggerEnter(*player);
  markers[0]->OnTriggerEnter(*player);  // a second collider of the car, same step
  EXPECT_EQ(df->trigger, 0);
  EXPECT_EQ(label->text, "300 Mtr");
  Frames(1);
  EXPECT_EQ(marker->GetComponent<TriggerPOint>(), nullptr);  // removed, object stays
}

TEST_F(DistanceTest, AWinShowsZeroAndAShortRouteNeverChangesTheDisplay) {
  Build(1);
  EXPECT_FLOAT_EQ(df->Totaldistance, 0);
  for (int i = 0; i < 3; ++i) markers[static_cast<size_t>(i)]->OnTriggerEnter(*player);
  EXPECT_EQ(label->text, "start");
  df->DisplayGame();
  EXPECT_EQ(label->text, "0 Mtr");
}

TEST_F(DistanceTest, DisplayRoundsHalvesAwayFromZero) {
  Build(3);
  // Route points at 0, 99.5 and 200 m: the second marker takes 100.5 m off the 200 m left.
  df->distancepoints[1]->transform().SetPosition({0, 0, 99.5f});
  df->carcoverdistance = 200;
  df->trigger = 0;
  df->CountTrigger();
  EXPECT_EQ(label->text, "100 Mtr");
}

TEST_F(RaceScene, TestDistanceFormulaMeasuresBetweenTwoObjects) {
  SceneObject* a = Root("A");
  SceneObject* b = Root("B");
  b->transform().SetPosition({3, 4, 0});
  auto* t = Make<TestDistanceFormula>("Measure", [&](TestDistanceFormula& m) {
    m.firstdistance = a;
    m.seconddistance = b;
  });
  Frames(1);
  EXPECT_FLOAT_EQ(t->distance, 5);
}

}  // namespace
}  // namespace sr::racetest
