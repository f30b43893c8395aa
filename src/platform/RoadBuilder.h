#pragma once
// Builds a track from spline control points when its object is created: the road ribbon with
// kerbs and verges (drawn and collidable), side barriers, embankments and the ground below.
// Control points are in the builder object's space; scene files author every stage this way.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RoadPath.h"

namespace sr {

class RoadBuilder : public Component {
 public:
  std::vector<Vec3> points;
  std::vector<float> widths;   // per point; missing ones take width
  std::vector<float> banking;  // per point, degrees; positive lowers the right edge
  float width = 12;
  bool closed = false;
  float spacing = 2;           // m between cross-sections

  float kerbWidth = 0.9f;
  float vergeWidth = 2.5f;     // drivable grass between kerb and barrier
  bool barriers = true;
  float barrierHeight = 1.1f;
  // Height the barrier stops cars to: above the visible rail an unseen wall goes on up, so a car
  // that bounces or rides up the rail at speed still cannot leave over it.
  float wallHeight = 3.f;
  std::string barrierTag = "Wall";
  bool centreLine = true;
  bool ground = true;
  float groundMargin = 150;    // m of ground around the road's extent
  float groundBelow = 0.4f;    // m between the lowest road point and the ground

  Color roadColor{0.27f, 0.28f, 0.3f, 1};
  Color kerbColor{0.85f, 0.12f, 0.1f, 1};
  Color kerbColor2{0.95f, 0.95f, 0.95f, 1};
  Color vergeColor{0.32f, 0.55f, 0.25f, 1};
  Color barrierColor{0.75f, 0.75f, 0.78f, 1};
  Color groundColor{0.36f, 0.5f, 0.28f, 1};
  Color lineColor{0.95f, 0.95f, 0.9f, 1};
  // Surface textures by name ("asphalt", "gravel", "grass", "sand", "snow", "water"); empty: plain.
  std::string roadTexture = "asphalt";
  std::string vergeTexture = "grass";
  std::string groundTexture = "grass";
  float groundTextureScale = 0.12f;  // repeats per metre

  void Awake() override;
  // Makes the geometry once; later calls do nothing.
  void Build();

  // Queries in world space, valid before Build (the centre line is made on first use).
  const RoadPath& path() const;
  float length() const { return path().length(); }
  bool isClosed() const { return path().closed(); }
  RoadSample SampleAt(float distance) const;
  Vec3 PointAt(float distance, float lateral = 0, float height = 0) const;
  float DistanceAlong(Vec3 worldPoint, float hint = -1, float window = 60) const;
  // worldPoint relative to the centre line at distance: x right, y up.
  Vec2 OffsetFromCentre(Vec3 worldPoint, float distance) const;
  // Half the width available to cars (road plus kerbs) at distance.
  float HalfDrivableWidth(float distance) const;
  // What a tyre meets at a lateral offset on the road's own mesh: "road" on the asphalt and
  // kerbs, the verge's texture beyond them.
  std::string SurfaceAcross(float distance, float lateral) const;
  // World height of the built surface at a lateral offset: road, verge, embankment or ground.
  float SurfaceHeight(float distance, float lateral) const;

 private:
  void AddRoadObject();
  void AddBarrierObject();
  void AddLineObject();
  void AddGroundObject();
  mutable RoadPath path_;
  mutable bool pathReady_ = false;
  bool built_ = false;
};

}  // namespace sr
