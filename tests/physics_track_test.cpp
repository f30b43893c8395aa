// Tracks from control points: the centre line's geometry, the built road and its colliders,
// placing objects along it, and a bot lapping a hilly 3 km circuit without leaving the road.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ShapeFactory.h"
#include "physics_fixture.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/RoadBuilder.h"
#include "platform/RoadPlacer.h"
#include "platform/WaypointDriver.h"

namespace sr {
namespace {

using testing::PhysicsFixture;
constexpr float kPi = 3.14159265f;

std::vector<Vec3> Circle(float r, int n) {
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    pts.push_back({r * std::sin(a), 0, r * std::cos(a)});  // clockwise from above: a right-hand loop
  }
  return pts;
}

TEST(RoadPath, ACircleOfPointsIsACircle) {
  RoadPath p;
  p.Build(Circle(100, 24), {}, {}, 10, true, 2);
  EXPECT_NEAR(p.length(), 2 * kPi * 100, 2 * kPi * 100 * 0.005f);
  for (float d : {0.f, 100.f, 333.f}) {
    RoadSample s = p.At(d);
    EXPECT_NEAR(Length(s.position), 100, 0.5f) << d;
    EXPECT_NEAR(s.curvature, 0.01f, 0.001f) << d;  // bends right, by 1/r
    EXPECT_NEAR(Dot(s.forward, s.right), 0, 1e-4f);
    EXPECT_NEAR(s.up.y, 1, 1e-4f);
  }
  // Wrapping and projection agree, also across the seam.
  EXPECT_NEAR(p.At(p.length() + 50).position.x, p.At(50).position.x, 1e-3f);
  for (float d : {5.f, 300.f, p.length() - 3}) {
    RoadSample s = p.At(d);
    Vec3 beside = s.position + s.right * 3 + s.up * 0.5f;
    EXPECT_NEAR(p.Project(beside), d, 0.1f) << d;
    EXPECT_NEAR(p.Project(beside, d + 20, 40), d, 0.1f) << d;
    EXPECT_NEAR(p.Offset(beside, d).x, 3, 0.05f);
  }
}

TEST(RoadPath, OpenRoadsClampAndCarryWidthAndBanking) {
  RoadPath p;
  p.Build({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, {8, 12, 16}, {0, 10, 0}, 10, false, 2);
  EXPECT_NEAR(p.length(), 200, 0.01f);
  EXPECT_NEAR(p.At(-10).position.z, 0, 1e-3f);
  EXPECT_NEAR(p.At(500).position.z, 200, 1e-3f);
  RoadSample mid = p.At(100);
  EXPECT_NEAR(mid.width, 12, 0.01f);
  EXPECT_NEAR(mid.bank, 10, 0.01f);
  EXPECT_LT(mid.right.y, -0.15f);  // the right edge is lowered
  EXPECT_NEAR(p.At(50).width, 10, 0.01f);
  EXPECT_TRUE(RoadPath().empty());
}

struct TrackTest : PhysicsFixture {
  RoadBuilder* Road(std::vector<Vec3> pts, bool closed) {
    SceneObject* o = Make("Road");
    auto* r = o->AddComponent<RoadBuilder>();
    r->points = std::move(pts);
    r->closed = closed;
    r->width = 12;
    o->SetActive(true);
    return r;
  }
  float DownTo(Vec3 from, RaycastHit& hit) {
    return Physics::Raycast(from, {0, -1, 0}, 200, hit) ? from.y - hit.distance : -1e9f;
  }
};

TEST_F(TrackTest, TheBuiltRoadIsDrawnAndCollidesWhereItsCentreLineSays) {
  RoadBuilder* road = Road({{0, 0, 0}, {0, 6, 150}, {80, 6, 300}, {80, 0, 450}}, false);
  SceneObject& o = road->object();
  for (const char* part : {"RoadSurface", "Barriers", "CentreLine", "Ground"})
    ASSERT_NE(o.Find(part), nullptr) << part;
  EXPECT_EQ(o.Find("Barriers")->tag(), "Wall");
  EXPECT_NE(o.Find("RoadSurface")->GetComponent<MeshCollider>(), nullptr);
  EXPECT_EQ(o.Find("CentreLine")->GetComponent<MeshCollider>(), nullptr);

  RaycastHit hit;
  for (float d : {10.f, 150.f, 290.f}) {
    RoadSample s = road->SampleAt(d);
    EXPECT_NEAR(DownTo(s.position + Vec3{0, 20, 0}, hit), s.position.y, 0.02f) << d;
    EXPECT_EQ(hit.collider->object().name(), "RoadSurface");
    // Sideways from the middle, the first thing met is the barrier at the verge's edge: one of
    // its solid blocks, tagged as the barrier is.
    ASSERT_TRUE(Physics::Raycast(s.position + s.up * 0.5f, s.right, 50, hit)) << d;
    ASSERT_NE(hit.collider->object().parent(), nullptr) << d;
    EXPECT_EQ(hit.collider->object().parent()->name(), "Barriers");
    EXPECT_EQ(hit.collider->object().tag(), "Wall");
    EXPECT_NEAR(hit.distance, 6 + road->kerbWidth + road->vergeWidth, 0.3f) << d;
  }
  // Off the road, well outside: the ground below the lowest road point.
  EXPECT_NEAR(DownTo({-100, 50, 0}, hit), -road->groundBelow, 0.01f);
  EXPECT_EQ(hit.collider->object().name(), "Ground");
}

// Far away the road and its barriers are drawn from a coarse copy. It must cover the ground of
// its section (or a crack or a floating piece shows where the two copies meet), keep every kerb
// band (a mixed colour showed as a pink kerb on a bend seen side-on) and cost far less.
TEST_F(TrackTest, TheRoadsFarCopyLiesOnItsSectionsAndKeepsTheKerbBands) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "circuit" : "open road");
    RoadBuilder* road = Road({{0, 0, 0}, {0, 6, 150}, {80, 6, 300}, {80, 0, 451}}, closed);
    for (const char* part : {"RoadSurface", "Barriers"}) {
      SCOPED_TRACE(part);
      const MeshData& near = *road->object().Find(part)->GetComponent<MeshRenderer>()->mesh;
      ASSERT_NE(near.far, nullptr);
      const MeshData& far = *near.far;
      ASSERT_GE(near.sections.size(), 10u);
      ASSERT_EQ(far.sections.size(), near.sections.size());
      EXPECT_LT(far.indices.size(), near.indices.size() * (part[0] == 'B' ? 0.3 : 0.5));
      EXPECT_GT(near.farFrom, 0);
      auto section = [](const MeshData& m, size_t i) {
        return std::pair<size_t, size_t>{m.sections[i], i + 1 < m.sections.size() ? m.sections[i + 1] : m.indices.size()};
      };
      auto kerbBands = [&](const MeshData& m, size_t first, size_t end) {
        int n = 0;
        for (size_t k = first; k < end; k += 3) n += m.colors[m.indices[k]] == road->kerbColor2;
        return n;
      };
      for (size_t i = 0; i < near.sections.size(); ++i) {
        auto [nf, ne] = section(near, i);
        auto [ff, fe] = section(far, i);
        Vec3 lo = near.positions[near.indices[nf]], hi = lo;
        for (size_t k = nf; k < ne; ++k) {
          const Vec3& p = near.positions[near.indices[k]];
          lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
          hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
        }
        for (size_t k = ff; k < fe; ++k) {
          const Vec3& p = far.positions[far.indices[k]];
          ASSERT_TRUE(p.x >= lo.x - 1e-3f && p.y >= lo.y - 1e-3f && p.z >= lo.z - 1e-3f && p.x <= hi.x + 1e-3f &&
                      p.y <= hi.y + 1e-3f && p.z <= hi.z + 1e-3f)
              << "section " << i;
        }
        EXPECT_EQ(kerbBands(far, ff, fe), kerbBands(near, nf, ne)) << "section " << i;
      }
    }
  }
}

TEST_F(TrackTest, PlacersPutObjectsByDistanceAlongTheRoad) {
  RoadBuilder* road = Road({{0, 0, 0}, {0, 0, 100}, {100, 0, 200}}, false);
  struct Case {
    float distance, lateral, height;
    float expectAlong;
  };
  for (Case c : {Case{30, 0, 1, 30}, Case{60, 3, 0, 60}, Case{-20, -2, 0.5f, road->length() - 20}}) {
    SceneObject* o = Make("Marker");
    auto* p = o->AddComponent<RoadPlacer>();
    p->road = road;
    p->distance = c.distance;
    p->lateral = c.lateral;
    p->height = c.height;
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    p->fitWidth = true;
    o->SetActive(true);
    Vec3 at = o->transform().position();
    EXPECT_NEAR(road->DistanceAlong(at), c.expectAlong, 0.2f);
    EXPECT_NEAR(road->OffsetFromCentre(at, c.expectAlong).x, c.lateral, 0.05f);
    EXPECT_NEAR(road->OffsetFromCentre(at, c.expectAlong).y, c.height, 0.05f);
    EXPECT_GT(Dot(o->transform().forward(), road->SampleAt(c.expectAlong).forward), 0.999f);
    EXPECT_NEAR(box->size.x, 12 + 2 * (road->kerbWidth + road->vergeWidth), 0.01f);
  }
}

// A long road collides in pieces (one triangle tree over a whole road costs more than linear
// time to build). Where two pieces meet, rays, tyres and a sliding body must feel nothing that
// they do not feel in the middle of a piece.
TEST_F(TrackTest, ALongRoadCollidesInPiecesThatMeetWithoutAStep) {
  RoadBuilder* road = Road({{0, 0, 0}, {0, 0, 700}, {0, 0, 1400}}, false);
  auto* surface = road->object().Find("RoadSurface")->GetComponent<MeshCollider>();
  const MeshData& mesh = *surface->mesh;
  const int triangles = static_cast<int>(mesh.indices.size() / 3);
  int pieces = 0;
  const btCollisionObjectArray& objects = physics.dynamics().getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) pieces += PhysicsWorld::ColliderOf(objects[i], -1) == surface;
  EXPECT_EQ(pieces, (triangles + kMeshPieceTriangles - 1) / kMeshPieceTriangles);
  std::vector<float> seams;  // z where a piece's first triangle lies
  for (int t = kMeshPieceTriangles; t < triangles; t += kMeshPieceTriangles)
    seams.push_back(mesh.positions[mesh.indices[3 * t]].z);
  ASSERT_GE(seams.size(), 2u);
  auto fromSeam = [&](float z) {
    float d = 1e9f;
    for (float s : seams) d = std::min(d, std::fabs(z - s));
    return d;
  };

  RaycastHit hit;
  for (float s : seams)
    for (float dz = -3; dz <= 3; dz += 0.25f)
      for (float x : {-8.f, -6.5f, -3.f, 0.f, 3.f, 6.5f, 8.f}) {
        Vec3 from{x, 5, s + dz};
        float along = road->DistanceAlong(from);
        float y = DownTo(from, hit);
        ASSERT_NE(hit.collider, nullptr) << x << " " << s + dz;
        EXPECT_EQ(hit.collider, surface);
        EXPECT_NEAR(y, road->SurfaceHeight(along, x), 0.06f) << x << " " << s + dz;
      }

  // The change in vertical speed from one step to the next, worst near a seam and worst in the
  // middle of a piece, over a run from z0 past the last seam.
  struct Jolts {
    float seam = 0, middle = 0;
  };
  auto Measure = [&](Rigidbody& rb, float z0, float z1) {
    Jolts j;
    float vy = rb.velocity().y;
    for (int i = 0; i < 60 * 50 && rb.transform().position().z < z1; ++i) {
      Steps(1);
      float z = rb.transform().position().z, jolt = std::fabs(rb.velocity().y - vy);
      vy = rb.velocity().y;
      if (z < z0) continue;
      if (fromSeam(z) < 4) j.seam = std::max(j.seam, jolt);
      else if (fromSeam(z) > 20) j.middle = std::max(j.middle, jolt);
    }
    EXPECT_GT(rb.transform().position().z, z1) << "did not get past the seams";
    return j;
  };

  // A car at speed on its raycast wheels.
  RoadSample start = road->SampleAt(seams.front() - 250);
  VehicleController* car = Car("Bot", start.position + start.up * 0.7f, [&](VehicleController& c) {
    auto* bot = c.object().AddComponent<WaypointDriver>();
    bot->route = road;
    bot->paceKmh = 160;
  }, Quat::LookRotation(start.forward, start.up));
  Jolts wheels = Measure(*car->object().GetComponent<Rigidbody>(), seams.front() - 100, seams.back() + 40);
  EXPECT_GT(car->CurrentSpeed(), 120.f);
  EXPECT_LT(wheels.seam, std::max(2 * wheels.middle, 0.05f)) << "middle " << wheels.middle;
  car->object().SetActive(false);

  // A car's body box let down across a seam settles as it does in the middle of a piece, and
  // stays still. (Sliding at speed, a box catches on triangle edges anywhere on a mesh, seam
  // or not: that is Bullet's, and why cars ride on raycast wheels.)
  Rigidbody* slabs[2];
  for (int k = 0; k < 2; ++k) {
    SceneObject* slab = Make("Slab", {0, 0.6f, seams.front() - (k ? 30.f : 0.f)});
    slabs[k] = slab->AddComponent<Rigidbody>();
    slabs[k]->mass = 1200;
    slab->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
    slab->SetActive(true);
  }
  Steps(150);
  EXPECT_NEAR(slabs[0]->transform().position().y, slabs[1]->transform().position().y, 1e-3f);
  for (Rigidbody* rb : slabs) {
    EXPECT_LT(Length(rb->velocity()), 0.01f);
    EXPECT_GT(rb->transform().up().y, 0.9999f);
  }
}

// A closed circuit of a little over 3 km: a crest on the main straight, a long right-hand
// sweep, a chicane on the back straight and a tighter loop home.
std::vector<Vec3> TestCircuit() {
  return {{0, 0, 0},       {0, 0, 250},     {0, 12, 500},    {0, 0, 750},     {0, 0, 900},
          {80, 0, 1040},   {250, 0, 1090},  {420, 0, 1040},  {500, 0, 900},   {500, 0, 650},
          {540, 0, 520},   {500, 0, 400},   {500, 0, 150},   {470, 0, 0},     {380, 0, -90},
          {250, 0, -110},  {120, 0, -170},  {30, 0, -120}};
}

TEST_F(TrackTest, TheBotLapsAHillyThreeKilometreCircuitOnTheRoad) {
  RoadBuilder* road = Road(TestCircuit(), true);
  ASSERT_GE(road->length(), 3000.f);
  RoadSample start = road->SampleAt(10);
  WaypointDriver* bot = nullptr;
  VehicleController* car = Car("Bot", start.position + start.up * 0.7f, [&](VehicleController& c) {
    bot = c.object().AddComponent<WaypointDriver>();
    bot->route = road;
    bot->paceKmh = 150;
  }, Quat::LookRotation(start.forward, start.up));

  float worst = 0, top = 0;
  int steps = 0;
  while (bot->progress() < road->length() + 30 && steps < 200 * 50) {
    Steps(1);
    ++steps;
    float d = bot->distanceAlong();
    worst = std::max(worst, std::fabs(road->OffsetFromCentre(car->transform().position(), d).x) /
                                road->HalfDrivableWidth(d));
    top = std::max(top, car->CurrentSpeed());
  }
  EXPECT_GE(bot->progress(), road->length() + 30) << "after " << steps * 0.02f << " s";
  EXPECT_EQ(bot->lap(), 1);
  EXPECT_LT(worst, 1.f) << "left the road";
  EXPECT_EQ(bot->recoveries(), 0);
  EXPECT_GT(top, 120.f);
}

// Knocked about: upside down, or nose into the barrier. Either way the bot gets going again.
TEST_F(TrackTest, TheBotRecoversFromBeingFlippedOrStuck) {
  RoadBuilder* road = Road(TestCircuit(), true);
  struct Case {
    const char* name;
    float lateral, yaw, roll;
  };
  for (Case c : {Case{"Flipped", 0, 0, 180}, Case{"Stuck", 7.2f, 90, 0}}) {
    RoadSample s = road->SampleAt(300);
    Quat pose = Quat::LookRotation(s.forward, s.up) * Quat::Euler({0, c.yaw, c.roll});
    WaypointDriver* bot = nullptr;
    VehicleController* car = Car(c.name, s.position + s.right * c.lateral + s.up * 1.2f, [&](VehicleController& v) {
      bot = v.object().AddComponent<WaypointDriver>();
      bot->route = road;
    }, pose);
    Steps(12 * 50);
    EXPECT_GT(bot->progress(), 400.f) << c.name;
    EXPECT_GT(car->transform().up().y, 0.9f) << c.name;
    car->object().SetActive(false);
  }
}

// A rewind or a put-back moves the car further than any window round its old place reaches.
TEST_F(TrackTest, TheBotKnowsWhereItIsAtOnceAfterItsCarIsMoved) {
  RoadBuilder* road = Road(TestCircuit(), true);
  RoadSample start = road->SampleAt(120);
  WaypointDriver* bot = nullptr;
  VehicleController* car = Car("Bot", start.position + start.up * 0.7f, [&](VehicleController& c) {
    bot = c.object().AddComponent<WaypointDriver>();
    bot->route = road;
  }, Quat::LookRotation(start.forward, start.up));
  Steps(50);
  struct Case {
    float to;
    int lap;
  };
  // Back 100 m, forward 300 m, then back over the start line into the lap before.
  for (Case c : {Case{20, 0}, Case{320, 0}, Case{road->length() - 50, -1}}) {
    SCOPED_TRACE(c.to);
    RoadSample s = road->SampleAt(c.to);
    car->ResetPose(s.position + s.up * 0.7f, Quat::LookRotation(s.forward, s.up));
    Steps(1);
    EXPECT_NEAR(bot->distanceAlong(), c.to, 3.f);
    EXPECT_EQ(bot->lap(), c.lap);
  }
}

}  // namespace
}  // namespace sr
