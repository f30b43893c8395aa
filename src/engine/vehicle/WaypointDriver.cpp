#include "platform/WaypointDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/RoadBuilder.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/VehicleController.h"

namespace sr {

SR_REGISTER_COMPONENT(WaypointDriver) {
  r.Field("route", &WaypointDriver::route);
  r.Field("points", &WaypointDriver::points);
  r.Field("loop", &WaypointDriver::loop);
  r.Field("paceKmh", &WaypointDriver::paceKmh);
  r.Field("lookahead", &WaypointDriver::lookahead);
  r.Field("lookaheadTime", &WaypointDriver::lookaheadTime);
  r.Field("lane", &WaypointDriver::lane);
  r.Field("cornerGrip", &WaypointDriver::cornerGrip);
  r.Field("brakingDecel", &WaypointDriver::brakingDecel);
  r.Field("recover", &WaypointDriver::recover);
}

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.f / kPi;
constexpr float kGravity = 9.81f;
constexpr float kPointsWidth = 10.f;  // a route of bare points is taken as a road this wide
constexpr float kJump = 10.f;  // m in one step: no car drives that fast, it was moved
}  // namespace

void WaypointDriver::Start() {
  if (VehicleController* c = object().GetComponentInParent<VehicleController>()) car_ = c;
  BindRoute();
}

const RoadPath* WaypointDriver::Path() const {
  if (RoadBuilder* r = route.get()) return &r->path();
  return ownPath_.empty() ? nullptr : &ownPath_;
}

bool WaypointDriver::BindRoute() {
  if (!route && points.size() >= 2 && ownPath_.empty())
    ownPath_.Build(points, {}, {}, kPointsWidth, loop, 2.f);
  const RoadPath* p = Path();
  VehicleController* car = car_.get();
  if (!p || p->empty() || !car) return false;
  Vec3 pos = car->transform().position();
  along_ = route ? route->DistanceAlong(pos) : p->Project(pos);
  tracked_ = pos;
  bound_ = true;
  return true;
}

RoadSample WaypointDriver::SampleAt(float d) const {
  if (RoadBuilder* r = route.get()) return r->SampleAt(d);
  return ownPath_.At(d);
}

float WaypointDriver::routeLength() const {
  const RoadPath* p = Path();
  return p ? p->length() : 0.f;
}

float WaypointDriver::progress() const { return lap_ * routeLength() + along_; }

float WaypointDriver::Grip() const {
  if (cornerGrip > 0) return cornerGrip;
  VehicleController* car = car_.get();
  // The tyres hold about frictionSlip g sideways; plan with under half of it.
  return 0.45f * kGravity * (car ? std::max(0.3f, car->frictionSlip) : 1.5f);
}

// Highest speed at each sample: what its bend and crest allow, lowered so the car can brake in
// time for what follows. Made once per route and tuning.
void WaypointDriver::BuildSpeedProfile() {
  const RoadPath& p = *Path();
  const auto& s = p.samples();
  const int n = static_cast<int>(s.size());
  float pace = paceKmh / 3.6f, grip = Grip(), decel = std::max(0.5f, brakingDecel);
  profileKey_[0] = pace;
  profileKey_[1] = grip;
  profileKey_[2] = decel;
  profile_.assign(n, pace);
  for (int i = 0; i < n; ++i) {
    float k = 0;
    for (int j = -2; j <= 2; ++j) {
      int q = p.closed() ? ((i + j) % n + n) % n : std::clamp(i + j, 0, n - 1);
      k = std::max(k, std::fabs(s[q].curvature));
    }
    float v = std::min(pace, std::sqrt(grip / std::max(k, 1e-5f)));
    // Over a crest the wheels must stay down.
    if (s[i].crest > 1e-4f) v = std::min(v, std::sqrt(0.7f * kGravity / s[i].crest));
    profile_[i] = v;
  }
  if (!p.closed()) profile_[n - 1] = 0;  // stop at the end of an open route
  float ds = p.spacing();
  int passes = p.closed() ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (int i = n - 1; i >= 0; --i) {
      int next = i + 1;
      if (next >= n) {
        if (!p.closed()) continue;
        next = 0;
      }
      profile_[i] = std::min(profile_[i], std::sqrt(profile_[next] * profile_[next] + 2 * decel * ds));
    }
}

float WaypointDriver::ProfileAt(float d) const {
  const RoadPath& p = *Path();
  const int n = static_cast<int>(profile_.size());
  int i = std::clamp(static_cast<int>(p.Wrap(d) / p.spacing()), 0, n - 1);
  return profile_[i];
}

float WaypointDriver::TargetSpeed(float speedMs) {
  float pace = paceKmh / 3.6f;
  if (profile_.size() != Path()->samples().size() || profileKey_[0] != pace || profileKey_[1] != Grip() ||
      profileKey_[2] != std::max(0.5f, brakingDecel))
    BuildSpeedProfile();
  // Look a little ahead to cover the time the car takes to answer the pedals.
  float ahead = std::max(0.f, speedMs) * 0.3f + 2.f;
  float d = along_ + ahead;
  if (!Path()->closed()) d = std::min(d, Path()->length());
  return std::min(ProfileAt(along_), ProfileAt(d));
}

void WaypointDriver::Track(Vec3 position) {
  const RoadPath& p = *Path();
  float before = along_;
  // Tracked near the last step's place while it drives; looked for afresh after a rewind, a
  // put-back or a respawn, which a window round the old place would not reach.
  const bool jumped = Distance(position, tracked_) > kJump;
  const float hint = jumped ? -1.f : along_;
  float d = route ? route->DistanceAlong(position, hint, 40) : p.Project(position, hint, 40);
  tracked_ = position;
  if (p.closed()) {
    if (d < before - p.length() * 0.5f) ++lap_;
    else if (d > before + p.length() * 0.5f) --lap_;
  }
  along_ = d;
  lateral_ = route ? route->OffsetFromCentre(position, d).x : p.Offset(position, d).x;
}

// Pure pursuit: the arc through the aim point gives the wheel angle.
float WaypointDriver::SteerTowards(Vec3 target) const {
  VehicleController& car = *car_.get();
  const Transform& t = car.transform();
  Vec3 local = t.rotation().Inverse() * (target - t.position());
  float ld2 = local.x * local.x + local.z * local.z;
  if (ld2 < 0.25f) return 0;
  float angle = std::atan(2.f * local.x / ld2 * car.wheelbase()) * kRadToDeg;
  if (local.z < 0) angle = local.x >= 0 ? 90.f : -90.f;
  float available = std::max(1.f, car.SteerAngleNow());
  return Clamp(angle / available, -1, 1);
}

void WaypointDriver::FixedUpdate() {
  if (!bound_ && !BindRoute()) return;
  VehicleController* car = car_.get();
  if (!car) return;
  Track(car->transform().position());
  float v = car->ForwardSpeed() / 3.6f;
  float look = lookahead + std::max(0.f, v) * lookaheadTime;
  RoadSample aim = SampleAt(Path()->closed() ? along_ + look : std::min(along_ + look, routeLength()));
  float steer = SteerTowards(aim.position + aim.right * lane);
  float target = TargetSpeed(v);
  if (Recover(steer, target > 2.f)) return;
  float err = target - v;
  float throttle = 0, brake = 0;
  if (err >= 0) throttle = Clamp01(0.3f + err * 0.8f);
  else if (err < -1.f) brake = Clamp01(-err * 0.3f);
  car->SetInput(steer, throttle, brake);
}

// Returns true while it drives the car itself.
bool WaypointDriver::Recover(float steer, bool wantsToGo) {
  VehicleController& car = *car_.get();
  if (!recover || !car.enable) {
    stuckTime_ = reverseTime_ = offRoadTime_ = upsideDownTime_ = 0;
    return false;
  }
  float dt = Time::fixedDeltaTime();
  float speed = std::fabs(car.ForwardSpeed());
  upsideDownTime_ = car.transform().up().y < 0.3f ? upsideDownTime_ + dt : 0;
  float halfWidth = route ? route->HalfDrivableWidth(along_) : kPointsWidth * 0.5f;
  float below = SampleAt(along_).position.y - car.transform().position().y;
  bool off = std::fabs(lateral_) > halfWidth + 4.f || below > 3.f;
  offRoadTime_ = off ? offRoadTime_ + dt : 0;
  if (upsideDownTime_ > 2.f || offRoadTime_ > 3.f) {
    PutBackOnRoad();
    return true;
  }
  if (reverseTime_ > 0) {
    reverseTime_ -= dt;
    car.SetInput(-steer, -1, 0);
    return true;
  }
  stuckTime_ = wantsToGo && speed < 3.f ? stuckTime_ + dt : 0;
  if (stuckTime_ > 1.5f) {
    stuckTime_ = 0;
    reverseTime_ = 1.2f;
  }
  return false;
}

void WaypointDriver::PutBackOnRoad() {
  RoadSample s = SampleAt(along_);
  Vec3 pos = s.position + s.right * lane + s.up * 0.8f;
  car_->ResetPose(pos, Quat::LookRotation(s.forward, s.up));
  stuckTime_ = reverseTime_ = offRoadTime_ = upsideDownTime_ = 0;
  ++recoveries_;
}

}  // namespace sr
