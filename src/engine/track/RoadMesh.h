#pragma once
// Geometry of a road from its centre line. Cross-section, from the middle outwards: road,
// kerb (striped), verge, then an embankment down to the ground; barriers stand at the verge's
// outer edge. Triangles wind counter-clockwise seen from the side their normal points to.
#include <memory>

#include "platform/Math.h"
#include "platform/Mesh.h"
#include "platform/RoadPath.h"

namespace sr {

struct RoadStyle {
  float kerbWidth = 0.9f;
  float kerbRaise = 0.05f;   // outer edge of the kerb above the road
  float kerbStripe = 3.f;    // m per colour band
  float vergeWidth = 2.5f;
  float barrierHeight = 1.1f;
  float barrierThickness = 0.4f;
  float embankmentSlope = 1.5f;  // m outwards per m down
  float groundY = -0.4f;
  float farFrom = 100;  // m in a 720-line view of 60 degrees; beyond, a section is drawn coarse
  Color road, kerb, kerb2, verge, barrier, line;
  SurfaceTexture roadTexture = SurfaceTexture::None, vergeTexture = SurfaceTexture::None;
};

// Lateral distance from the centre line to the verge's outer edge (the barrier's road face).
float RoadOuterEdge(const RoadSample& s, const RoadStyle& st);

std::shared_ptr<MeshData> BuildRoadSurface(const RoadPath& path, const RoadStyle& style);
std::shared_ptr<MeshData> BuildRoadBarriers(const RoadPath& path, const RoadStyle& style);
std::shared_ptr<MeshData> BuildCentreLine(const RoadPath& path, const RoadStyle& style);

}  // namespace sr
