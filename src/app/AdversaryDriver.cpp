#include "app/AdversaryDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/RoadBuilder.h"
#include "platform/SceneObject.h"
#include "platform/VehicleController.h"

namespace sr {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kHugSteer = 0.6f;  // of full lock, into the right-hand barrier and held there
}  // namespace

const std::vector<std::string>& AdversaryDriver::Names() {
  static const std::vector<std::string> names{"reverse", "parked", "gas", "barrier", "cut", "handsoff"};
  return names;
}

std::optional<AdversaryDriver::Kind> AdversaryDriver::Parse(const std::string& name) {
  const std::vector<std::string>& n = Names();
  const auto it = std::find(n.begin(), n.end(), name);
  if (it == n.end()) return std::nullopt;
  return static_cast<Kind>(it - n.begin());
}

void AdversaryDriver::Start() {
  if (VehicleController* c = object().GetComponentInParent<VehicleController>()) car_ = c;
}

float AdversaryDriver::SteerTowards(VehicleController& car, Vec3 aim) const {
  const Transform& t = car.transform();
  const Vec3 local = t.rotation().Inverse() * (aim - t.position());
  const float d2 = local.x * local.x + local.z * local.z;
  if (d2 < 0.25f) return 0;
  float angle = std::atan(2.f * local.x / d2 * car.wheelbase()) * kRadToDeg;
  if (local.z < 0) angle = local.x >= 0 ? 90.f : -90.f;  // behind: full lock round
  return Clamp(angle / std::max(1.f, car.SteerAngleNow()), -1, 1);
}

// A barrier across its line means the course allows no cut there: it stops rather than let the
// barrier steer it round the course, which would be a throttle-only run, not a cut.
void AdversaryDriver::OnCollisionEnter(const Collision& collision) {
  if (kind != Kind::CutAcross || blocked_ || !collision.collider) return;
  const RoadBuilder* road = route.get();
  if (road && collision.collider->object().CompareTag(road->barrierTag)) blocked_ = true;
}

void AdversaryDriver::FixedUpdate() {
  VehicleController* car = car_.get();
  if (!car) return;
  switch (kind) {
    case Kind::Parked: car->SetInput(0, 0, 0); return;
    case Kind::Reverse: car->SetInput(0, -1, 0); return;
    case Kind::GasOnly: car->SetInput(0, 1, 0); return;
    case Kind::HandsOff: return;  // the player's own driver and its assists have the car
    case Kind::HugBarrier:
    case Kind::CutAcross: break;
  }
  if (kind == Kind::HugBarrier) {
    car->SetInput(kHugSteer, 1, 0);
    return;
  }
  if (blocked_) {
    car->SetInput(0, 0, 1);
    return;
  }
  // Straight at the finish line, across whatever lies between.
  const SceneObject* line = finish.get();
  const RoadBuilder* road = route.get();
  const Vec3 goal = line ? line->transform().position() : road ? road->PointAt(road->length()) : Vec3{};
  car->SetInput(SteerTowards(*car, goal), 1, 0);
}

}  // namespace sr
