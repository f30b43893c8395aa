/*
 * Puts an object on a road from a distance along it and a sideways offset, and can stretch the
 * object's box collider across the road. Awake runs the placement once, and Place is also
 * registered by name so that it can be run again. The road is looked up afresh on each run, and a
 * missing or empty one leaves the transform as it was.
 */
#include "platform/RoadPlacer.h"

#include <cmath>

#include "engine/runtime/EngineAccess.h"
#include "platform/BoxCollider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/RoadBuilder.h"
#include "platform/Scenes.h"

namespace sr {

SR_REGISTER_COMPONENT(RoadPlacer) {
  r.Field("road", &RoadPlacer::road);
  r.Field("distance", &RoadPlacer::distance);
  r.Field("lateral", &RoadPlacer::lateral);
  r.Field("height", &RoadPlacer::height);
  r.Field("yaw", &RoadPlacer::yaw);
  r.Field("alignToRoad", &RoadPlacer::alignToRoad);
  r.Field("fitWidth", &RoadPlacer::fitWidth);
  r.Method("Place", &RoadPlacer::Place);
}

// Placed while the scene is being created, before anything spawns from this object.
void RoadPlacer::Awake() { Place(); }

// The explicit reference wins, then a road on an enclosing object, then whatever the scene search
// finds.
RoadBuilder* RoadPlacer::FindRoad() const {
  if (RoadBuilder* r = road.get()) return r;
  if (RoadBuilder* r = object().GetComponentInParent<RoadBuilder>()) return r;
  return Scenes::FindComponent<RoadBuilder>();
}

void RoadPlacer::Place() {
  RoadBuilder* r = FindRoad();
  if (!r || r->path().empty()) {
    Log::Write("RoadPlacer on " + object().path() + " found no road");
    return;
  }
  // A negative distance counts back from the end: on a road 1000 long, -50 becomes 950.
  float d = r->path().Wrap(distance < 0 ? r->length() + distance : distance);
  RoadSample s = r->SampleAt(d);
  Quat heading = Quat::LookRotation(s.forward, alignToRoad ? s.up : Vec3::Up());
  // Flattened so that lateral is measured horizontally even where the road banks.
  Vec3 flatRight = Normalize(Vec3{s.right.x, 0, s.right.z});
  Vec3 base = s.position + flatRight * lateral;
  base.y = r->SurfaceHeight(d, lateral);
  Vec3 up = alignToRoad ? s.up : Vec3::Up();
  Quat rot = alignToRoad ? heading * Quat::Euler({0, yaw, 0}) : Quat::Euler({0, yaw, 0});
  transform().SetPositionAndRotation(base + up * height, rot);
  if (fitWidth)
    if (auto* box = object().GetComponent<BoxCollider>()) {
      float span = 2 * (s.width * 0.5f + r->kerbWidth + r->vergeWidth);
      float sx = std::fabs(transform().lossyScale().x);
      // The box size is local, so the scale is divided out: a span of 12 at scale 2 gives 6.
      box->size.x = span / (sx > 1e-4f ? sx : 1.f);
      // A collider already in the world keeps its old shape until it rejoins.
      if (EngineAccess::Proxy(*box) && box->enabled()) {
        box->SetEnabled(false);
        box->SetEnabled(true);
      }
    }
}

}  // namespace sr
