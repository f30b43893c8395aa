#include "platform/RoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/runtime/EngineAccess.h"
#include "engine/track/RoadMesh.h"
#include "platform/BoxCollider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/SceneObject.h"

namespace sr {

namespace {

// What a scene may ask of a road: the builder's memory and time follow the road's length over
// its spacing, and the ground's area, so a stray number (a point at -1e9) would ask for
// gigabytes. The longest stage is a few km; these leave room for far more.
constexpr size_t kMaxPoints = 10000;
constexpr float kMaxCoordinate = 100000.f;  // m from the scene's origin
constexpr float kMaxRoadLength = 100000.f;  // m, along the control points
constexpr float kMaxSize = 1000.f;          // m: widths, heights, margins

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string CheckPoints(const FieldValue& v) {
  if (v.list.size() > kMaxPoints)
    return std::to_string(v.list.size()) + " points, more than the " + std::to_string(kMaxPoints) + " a road may have";
  float length = 0;
  for (size_t k = 0; k < v.list.size(); ++k) {
    const Vec3& p = v.list[k].v3;
    for (float c : {p.x, p.y, p.z})
      if (!(std::fabs(c) <= kMaxCoordinate))
        return "point " + std::to_string(k) + " has the coordinate " + Number(c) + ", beyond the " +
               Number(kMaxCoordinate) + " m a road may reach";
    if (k > 0) length += Distance(v.list[k - 1].v3, p);
  }
  if (length > kMaxRoadLength)
    return "the points run " + Number(length) + " m, longer than the " + Number(kMaxRoadLength) + " m a road may be";
  return {};
}

std::string CheckSize(float v) {
  return std::fabs(v) <= kMaxSize ? std::string() : Number(v) + " m is beyond the " + Number(kMaxSize) + " m allowed";
}

std::string CheckSizes(const FieldValue& v) {
  if (v.list.size() > kMaxPoints) return std::to_string(v.list.size()) + " values, more than one per point allows";
  for (size_t k = 0; k < v.list.size(); ++k)
    if (std::string why = CheckSize(v.list[k].f); !why.empty()) return "value " + std::to_string(k) + ": " + why;
  return {};
}

std::string CheckOne(const FieldValue& v) { return CheckSize(v.f); }

}  // namespace

SR_REGISTER_COMPONENT(RoadBuilder) {
  r.Field("points", &RoadBuilder::points).Limit(CheckPoints);
  r.Field("widths", &RoadBuilder::widths).Limit(CheckSizes);
  r.Field("banking", &RoadBuilder::banking).Limit(CheckSizes);
  r.Field("width", &RoadBuilder::width).Limit(CheckOne);
  r.Field("closed", &RoadBuilder::closed);
  r.Field("spacing", &RoadBuilder::spacing).Limit(CheckOne);
  r.Field("kerbWidth", &RoadBuilder::kerbWidth).Limit(CheckOne);
  r.Field("vergeWidth", &RoadBuilder::vergeWidth).Limit(CheckOne);
  r.Field("barriers", &RoadBuilder::barriers);
  r.Field("barrierHeight", &RoadBuilder::barrierHeight).Limit(CheckOne);
  r.Field("wallHeight", &RoadBuilder::wallHeight).Limit(CheckOne);
  r.Field("barrierTag", &RoadBuilder::barrierTag);
  r.Field("centreLine", &RoadBuilder::centreLine);
  r.Field("ground", &RoadBuilder::ground);
  r.Field("groundMargin", &RoadBuilder::groundMargin).Limit(CheckOne);
  r.Field("groundBelow", &RoadBuilder::groundBelow).Limit(CheckOne);
  r.Field("roadColor", &RoadBuilder::roadColor);
  r.Field("kerbColor", &RoadBuilder::kerbColor);
  r.Field("kerbColor2", &RoadBuilder::kerbColor2);
  r.Field("vergeColor", &RoadBuilder::vergeColor);
  r.Field("barrierColor", &RoadBuilder::barrierColor);
  r.Field("groundColor", &RoadBuilder::groundColor);
  r.Field("lineColor", &RoadBuilder::lineColor);
  r.Field("roadTexture", &RoadBuilder::roadTexture);
  r.Field("vergeTexture", &RoadBuilder::vergeTexture);
  r.Field("groundTexture", &RoadBuilder::groundTexture);
  r.Field("groundTextureScale", &RoadBuilder::groundTextureScale);
}

namespace {

constexpr float kGroundTile = 100.f;
constexpr float kWallThickness = 3.f;  // m, of the barriers' collision blocks
constexpr float kWallBelow = 1.5f;     // m a block reaches under the road's edge
constexpr int kWallSamples = 5;        // road samples spanned by one block

// A child made inactive, filled, then switched on: its components wake with their fields set.
SceneObject* NewChild(SceneObject& parent, const std::string& name) {
  auto child = std::make_unique<SceneObject>(name);
  EngineAccess::SetActiveFlagOnly(*child, false);
  // The parent owns the child. The caller must call SetActive(true) once the components are filled
  // in.
  return parent.AddChild(std::move(child));
}

// collider: the shape cars meet, when it differs from the one drawn; null for none.
void AddMeshObject(SceneObject& parent, const std::string& name, std::shared_ptr<MeshData> mesh,
                   const std::string& tag, std::shared_ptr<MeshData> collider, float friction,
                   const std::string& surface = "") {
  SceneObject* o = NewChild(parent, name);
  o->SetTag(tag);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->color = {1, 1, 1, 1};
  if (collider) {
    auto* c = o->AddComponent<MeshCollider>();
    c->mesh = std::move(collider);
    c->friction = friction;
    c->surface = surface;
  }
  o->SetActive(true);
}

}  // namespace

// Built on first use and then kept: a change to points, widths or spacing has no effect while
// pathReady_ is set.
const RoadPath& RoadBuilder::path() const {
  if (!pathReady_) {
    path_.Build(points, widths, banking, width, closed, spacing);
    pathReady_ = true;
  }
  return path_;
}

void RoadBuilder::Awake() { Build(); }

void RoadBuilder::Build() {
  if (built_) return;
  // Set before the path is checked, so a road with too few points logs once and is not tried
  // again.
  built_ = true;
  if (path().empty()) {
    Log::Write("RoadBuilder on " + object().path() + " needs at least two points");
    return;
  }
  AddRoadObject();
  if (barriers) AddBarrierObject();
  if (centreLine) AddLineObject();
  if (ground) AddGroundObject();
}

namespace {
// Fields not copied here, such as kerbRaise, kerbStripe and embankmentSlope, keep the defaults of
// RoadStyle. groundY is a local height, like those of the path's samples.
RoadStyle StyleOf(const RoadBuilder& b, float groundY) {
  RoadStyle s;
  s.kerbWidth = b.kerbWidth;
  s.vergeWidth = b.vergeWidth;
  s.barrierHeight = b.barrierHeight;
  s.groundY = groundY;
  s.road = b.roadColor;
  s.kerb = b.kerbColor;
  s.kerb2 = b.kerbColor2;
  s.verge = b.vergeColor;
  s.barrier = b.barrierColor;
  s.line = b.lineColor;
  s.roadTexture = SurfaceTextureNamed(b.roadTexture);
  s.vergeTexture = SurfaceTextureNamed(b.vergeTexture);
  return s;
}

// Counts the lower edge of a banked road, not just its centre: at width 10 and right.y 0.1 the
// edge lies 0.5 m below the centre line. Kerb and verge are left out, and an empty path gives
// 1e30.
float LowestLocalY(const RoadPath& p) {
  float y = 1e30f;
  for (const RoadSample& s : p.samples()) y = std::min(y, s.position.y - s.width * 0.5f * std::fabs(s.right.y));
  return y;
}
}  // namespace

void RoadBuilder::AddRoadObject() {
  float groundY = LowestLocalY(path()) - groundBelow;
  // The verges are part of the same mesh: a wheel on it is told road from verge by where it
  // stands across the road (SurfaceAcross).
  auto mesh = BuildRoadSurface(path(), StyleOf(*this, groundY));
  AddMeshObject(object(), "RoadSurface", mesh, "Untagged", mesh, 0.9f, "road");
}

// The rails are drawn from the mesh but collide as solid blocks, high and thick: a car that
// sinks a whole physics step into a thin mesh wall at a boosted speed can be pushed out through
// it or over it along a triangle's edge, while a block only ever sends it back to the road.
void RoadBuilder::AddBarrierObject() {
  float groundY = LowestLocalY(path()) - groundBelow;
  RoadStyle style = StyleOf(*this, groundY);
  SceneObject* rails = NewChild(object(), "Barriers");
  rails->SetTag(barrierTag);
  auto* r = rails->AddComponent<MeshRenderer>();
  r->mesh = BuildRoadBarriers(path(), style);
  r->mesh->readable = false;  // the blocks below collide, not the mesh
  r->color = {1, 1, 1, 1};
  const auto& samples = path().samples();
  const int n = static_cast<int>(samples.size());
  const int intervals = path().closed() ? n : n - 1;
  // The blocks are at least as high as the drawn rail.
  const float top = std::max(barrierHeight, wallHeight);
  int k = 0;
  // Adds one upright block whose road face runs from a to b, with its thickness towards outward.
  // With a.y 1, b.y 1.4 and top 4 it spans -0.5 to 5.4, so it is 5.9 high and centred at 2.45.
  // Ends that coincide when seen from above are skipped, as they give no direction.
  auto block = [&](Vec3 a, Vec3 b, Vec3 outward) {
    Vec3 along = b - a;
    along.y = 0;
    float length = Length(along);
    if (length < 1e-3f) return;
    along = along / length;
    SceneObject* o = NewChild(*rails, "Wall" + std::to_string(++k));
    o->SetTag(barrierTag);
    float low = std::min(a.y, b.y) - kWallBelow, high = std::max(a.y, b.y) + top;
    Vec3 mid = (a + b) * 0.5f + outward * (kWallThickness * 0.5f);
    mid.y = (low + high) * 0.5f;
    o->transform().SetLocalPosition(mid);
    // This turns the box's z along the road, which is why size lists thickness, height, then
    // length.
    o->transform().SetLocalRotation(Quat::LookRotation(along, Vec3::Up()));
    auto* box = o->AddComponent<BoxCollider>();
    // A little longer than its stretch, so neighbours overlap on the outside of a bend.
    box->size = {kWallThickness, high - low, length + 1.f};
    box->friction = 0.1f;  // a car that touches it slides along instead of sticking
    o->SetActive(true);
  };
  for (float sign : {-1.f, 1.f})
    for (int i = 0; i < intervals; i += kWallSamples) {
      const RoadSample& a = samples[i];
      // The last block of a side may be shorter. With 12 samples a closed road gets 0-5, 5-10 and
      // 10-0, the modulo leading back to the start; an open one ends with 10-11.
      const RoadSample& b = samples[std::min(i + kWallSamples, intervals) % n];
      auto edge = [&](const RoadSample& q) {
        return q.position + q.right * (sign * RoadOuterEdge(q, style)) + q.up * style.kerbRaise;
      };
      Vec3 out = a.right;
      out.y = 0;
      block(edge(a), edge(b), Normalize(out) * sign);
    }
  if (!path().closed() && n >= 2)
    for (int end : {0, n - 1}) {
      const RoadSample& q = samples[end];
      // Widened by a block's thickness so the end wall also covers the ends of the side walls.
      float o = RoadOuterEdge(q, style) + kWallThickness;
      Vec3 fwd = q.forward;
      fwd.y = 0;
      fwd = Normalize(fwd) * (end == 0 ? -1.f : 1.f);
      block(q.position - q.right * o, q.position + q.right * o, fwd);
    }
  rails->SetActive(true);
}

void RoadBuilder::AddLineObject() {
  AddMeshObject(object(), "CentreLine", BuildCentreLine(path(), StyleOf(*this, 0)), "Untagged", nullptr, 0);
}

// A flat grid rather than one huge box: contact and ray tests stay exact with small pieces.
void RoadBuilder::AddGroundObject() {
  Vec3 lo{1e30f, 0, 1e30f}, hi{-1e30f, 0, -1e30f};
  for (const RoadSample& s : path().samples()) {
    lo = {std::min(lo.x, s.position.x), 0, std::min(lo.z, s.position.z)};
    hi = {std::max(hi.x, s.position.x), 0, std::max(hi.z, s.position.z)};
  }
  lo = lo - Vec3{groundMargin, 0, groundMargin};
  hi = hi + Vec3{groundMargin, 0, groundMargin};
  float top = LowestLocalY(path()) - groundBelow;
  int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kGroundTile)));
  int nz = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / kGroundTile)));
  auto mesh = std::make_shared<MeshData>();
  for (int z = 0; z <= nz; ++z)
    for (int x = 0; x <= nx; ++x) {
      mesh->positions.push_back({lo.x + (hi.x - lo.x) * x / nx, top, lo.z + (hi.z - lo.z) * z / nz});
      mesh->normals.push_back(Vec3::Up());
    }
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      uint32_t a = z * (nx + 1) + x, b = a + 1, c = a + (nx + 1), d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
  mesh->version++;
  SceneObject* g = NewChild(object(), "Ground");
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->color = groundColor;
  r->texture = groundTexture;
  r->textureScale = {groundTextureScale, groundTextureScale};
  auto* c = g->AddComponent<MeshCollider>();
  c->mesh = std::move(mesh);
  c->friction = 0.7f;
  c->surface = groundTexture.empty() ? "grass" : groundTexture;
  g->SetActive(true);
}

// Only the position and the three axes are taken to world space; distance, width, bank and
// curvature stay as the path holds them.
RoadSample RoadBuilder::SampleAt(float distance) const {
  RoadSample s = path().At(distance);
  const Transform& t = transform();
  Quat q = t.rotation();
  s.position = t.TransformPoint(s.position);
  s.forward = q * s.forward;
  s.right = q * s.right;
  s.up = q * s.up;
  return s;
}

Vec3 RoadBuilder::PointAt(float distance, float lateral, float height) const {
  RoadSample s = SampleAt(distance);
  return s.position + s.right * lateral + s.up * height;
}

float RoadBuilder::DistanceAlong(Vec3 worldPoint, float hint, float window) const {
  return path().Project(transform().InverseTransformPoint(worldPoint), hint, window);
}

Vec2 RoadBuilder::OffsetFromCentre(Vec3 worldPoint, float distance) const {
  return path().Offset(transform().InverseTransformPoint(worldPoint), distance);
}

// Includes the kerb but not the verge, which RecoveryZone adds itself.
float RoadBuilder::HalfDrivableWidth(float distance) const {
  return path().At(distance).width * 0.5f + kerbWidth;
}

std::string RoadBuilder::SurfaceAcross(float distance, float lateral) const {
  if (std::fabs(lateral) <= HalfDrivableWidth(distance)) return "road";
  return vergeTexture.empty() ? "grass" : vergeTexture;
}

// Gives the height of road, embankment or ground at a lateral offset. With edge 8.4, road at 2 and
// ground at 0, the slope runs 3 m outwards, so lateral 9.9 is halfway down and gives 1. With
// ground switched off, the height of the road's edge holds at any distance outside.
float RoadBuilder::SurfaceHeight(float distance, float lateral) const {
  RoadSample s = SampleAt(distance);
  float edge = s.width * 0.5f + kerbWidth + vergeWidth;
  float roadY = (s.position + s.right * Clamp(lateral, -edge, edge)).y;
  float groundY = transform().TransformPoint({0, LowestLocalY(path()) - groundBelow, 0}).y;
  float beyond = std::fabs(lateral) - edge;
  if (beyond <= 0 || !ground) return roadY;
  // Down the embankment, then the ground.
  float drop = std::max(0.f, roadY - groundY);
  // Must match embankmentSlope in RoadStyle, whose default of 1.5 shapes the drawn slope.
  float run = drop * 1.5f;
  if (run <= 0 || beyond >= run) return groundY;
  return roadY - drop * (beyond / run);
}

}  // namespace sr
