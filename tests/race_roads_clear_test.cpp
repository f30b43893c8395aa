// The generated race roads as a car meets them: nothing of the road's own mesh, of another
// stretch of it or of the scenery stands in the drivable width, on the checkpoint course and
// every free layout of every environment.
#include <algorithm>
#include <cmath>

#include "mechanics_fixture.h"
#include "platform/Collider.h"
#include "platform/RoadBuilder.h"
#include "platform/SceneObject.h"
#include "progress/StoreKeys.h"

namespace sr::test {
namespace {

constexpr int kEnvironments = 5, kFreeLayouts = 6;

class RaceRoadsTest : public MechanicsScene {};

// A car, or the sliding deck some layouts carry it across on, is meant to be there.
bool OnTheDeck(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->name() == "SlidingDeck") return true;
  return false;
}

// The first place on the road where a ray from a car's height above it first meets something else,
// or the road but off its own height: an embankment of a higher stretch that reaches across
// launched the coast's bot at 148 km/h.
std::string FirstObstruction(const RoadBuilder& road) {
  constexpr float kAbove = 2.f, kStep = 2.f, kTolerance = 0.05f;
  for (float d = 0; d < road.length(); d += kStep) {
    RoadSample s = road.SampleAt(d);
    float half = road.HalfDrivableWidth(d) - 0.5f;
    for (float t : {-1.f, -0.6f, -0.3f, 0.f, 0.3f, 0.6f, 1.f}) {
      Vec3 on = road.PointAt(d, t * half);
      RaycastHit hit;
      bool found = Physics::Raycast(on + s.up * kAbove, -s.up, kAbove + 1, hit);
      if (found && (hit.rigidbody || OnTheDeck(hit.collider->object()))) continue;
      bool own = found && hit.collider->object().name() == "RoadSurface" &&
                 hit.collider->object().parent() == &road.object();
      if (!own || std::fabs(hit.distance - kAbove) > kTolerance) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "at %.0f m, %.1f m right of centre: %s %.2f m above the road", d, t * half,
                      found ? hit.collider->object().name().c_str() : "nothing", kAbove - hit.distance);
        return buf;
      }
    }
  }
  return "";
}

TEST_F(RaceRoadsTest, NothingStandsInTheDrivableWidthOfAnyRaceRoad) {
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
  for (int env = 1; env <= kEnvironments; ++env) {
    // The checkpoint course (career), then each free layout.
    for (int layout = -1; layout < kFreeLayouts; ++layout) {
      SCOPED_TRACE("environment " + std::to_string(env) + (layout < 0 ? " course" : " layout " + std::to_string(layout)));
      ProgressStore::DeleteAll();
      ProgressStore::SetInt(kPlayerMode, layout < 0 ? 2 : 1);
      ProgressStore::SetInt(kLocation, env);
      ProgressStore::SetInt(EnvironmentLevelKey(env), std::max(0, layout));
      ASSERT_TRUE(rt.OpenScene(Scenes::IndexOf("Environment " + std::to_string(env)), error)) << error;
      Frames(2);
      int roads = 0;
      for (RoadBuilder* road : Scenes::FindComponents<RoadBuilder>()) {
        if (!road->object().activeInHierarchy()) continue;
        ++roads;
        EXPECT_EQ(FirstObstruction(*road), "") << road->object().name();
      }
      EXPECT_EQ(roads, 1);
    }
  }
}

}  // namespace
}  // namespace sr::test
