#include "engine/vehicle/VehicleBinding.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"
#include "engine/runtime/EngineAccess.h"
#include "engine/vehicle/SurfaceGrip.h"
#include "platform/Collider.h"
#include "platform/RoadBuilder.h"
#include "platform/SceneObject.h"
#include "platform/VehicleController.h"

namespace sr {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr const char* kWheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
const Vec3 kDefaultWheels[] = {{-0.8f, -0.2f, 1.3f}, {0.8f, -0.2f, 1.3f},
                               {-0.8f, -0.2f, -1.3f}, {0.8f, -0.2f, -1.3f}};

constexpr float kGravity = 9.81f;
// Barriers: a glancing touch costs a little of the speed along the wall, a square hit most of
// it, and every step spent against one rubs a little more off, so the wall is never the line.
constexpr float kWallImpactScrub = 0.9f;  // share of the speed along it, times the impact's sine
constexpr float kWallImpactMax = 0.6f;
constexpr float kWallRub = 0.25f;         // share of the speed per second while touching

// Drive available below a speed cap: full until the last percent, none at the cap.
float DriveFade(float speedKmh, float capKmh) {
  float band = std::max(2.f, capKmh * 0.01f);
  return Clamp01((capKmh - speedKmh) / band);
}

// Share of the full pull left at a speed: falls steadily from standstill to none at the cap, so
// a higher cap (a boost) is a stronger pull at every speed, not only a later limit.
float TorqueCurve(float speedKmh, float capKmh) {
  if (capKmh <= 0) return 0;
  float x = Clamp01(speedKmh / capKmh);
  return (1.f - x * std::sqrt(x)) * DriveFade(speedKmh, capKmh);
}

}  // namespace

// The wheels' rays skip the car itself and anything that only senses (triggers).
struct VehicleBinding::Raycaster : btVehicleRaycaster {
  Raycaster(btDynamicsWorld& w, const btCollisionObject* self) : world(w), chassis(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& out) override {
    // The vehicle casts its wheels in order, once each per step.
    Hit* slot = next < hits.size() ? &hits[next] : nullptr;
    ++next;
    if (slot) *slot = {};
    RayHitInfo hit;
    auto accept = [this](const btCollisionObject& o) { return &o != chassis && o.hasContactResponse(); };
    if (!CastRay(world, from, to, accept, hit)) return nullptr;
    // A tyre cannot stand on a wall: a car pressed against a barrier must not climb it on its
    // wheels' springs.
    btVector3 down = (to - from).normalized();
    if (hit.normal.dot(-down) < 0.4f) return nullptr;
    if (slot) *slot = {hit.object, hit.point};
    out.m_hitPointInWorld = hit.point;
    out.m_hitNormalInWorld = hit.normal;
    out.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
  }
  struct Hit {
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0};
  };
  btDynamicsWorld& world;
  const btCollisionObject* chassis;
  std::vector<Hit> hits;
  size_t next = 0;
};

// Runs the raycast vehicle inside the world's step, except while the body is kinematic.
struct VehicleBinding::Action : btActionInterface {
  Action(btRaycastVehicle& v, Raycaster& r) : vehicle(v), rays(r) {}
  void updateAction(btCollisionWorld*, btScalar dt) override {
    if (!active) return;
    rays.next = 0;
    vehicle.updateVehicle(dt);
  }
  void debugDraw(btIDebugDraw*) override {}
  btRaycastVehicle& vehicle;
  Raycaster& rays;
  bool active = true;
};

VehicleBinding::VehicleBinding(VehicleController& c) : car(c) {}
VehicleBinding::~VehicleBinding() { Leave(); }

void VehicleBinding::Join(PhysicsWorld& w) {
  if (world == &w) return;
  Leave();
  world = &w;
  world->AddAttachment(*this);
}

void VehicleBinding::Leave() {
  Unbind();
  if (world) world->RemoveAttachment(*this);
  world = nullptr;
}

void VehicleBinding::WorldClosing() {
  Unbind();
  world = nullptr;
}

void VehicleBinding::BodyLeaving(btRigidBody& body) {
  if (&body == chassis_) Unbind();
}

void VehicleBinding::Unbind() {
  if (action_ && world) world->dynamics().removeAction(action_.get());
  action_.reset();
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
}

bool VehicleBinding::Bind() {
  Rigidbody* rb = car.body();
  btRigidBody* body = rb ? PhysicsWorld::BulletBody(*rb) : nullptr;
  if (!body) return false;
  chassis_ = body;
  world->SetNeverSleep(*EngineAccess::Proxy(*rb));
  // Fast cars on thin barriers: sweep the chassis instead of letting it tunnel.
  body->setCcdMotionThreshold(0.5f);
  body->setCcdSweptSphereRadius(0.4f);
  com_ = rb->centerOfMass;
  raycaster_ = std::make_unique<Raycaster>(world->dynamics(), body);
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  ResolveWheels();
  for (size_t i = 0; i < wheels_.size(); ++i) {
    Vec3 hardpoint = wheels_[i].centre - com_ + Vec3{0, car.suspensionRestLength, 0};
    vehicle_->addWheel(ToBt(hardpoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                       car.suspensionRestLength, car.wheelRadius, tuning, i < 2);
  }
  raycaster_->hits.assign(wheels_.size(), {});
  ApplyTuning();
  vehicle_->resetSuspension();
  action_ = std::make_unique<Action>(*vehicle_, *raycaster_);
  world->dynamics().addAction(action_.get());
  return true;
}

void VehicleBinding::ResolveWheels() {
  // A rebind keeps what the first bind saw of each visual: by now it has been steered and spun.
  std::vector<Wheel> before;
  before.swap(wheels_);
  const Transform& root = car.transform();
  Quat rootInv = root.rotation().Inverse();
  std::vector<Ref<SceneObject>> visuals = car.wheels;
  if (visuals.empty())
    for (const char* n : kWheelNames)
      if (SceneObject* o = car.object().Find(n)) visuals.emplace_back(o);
  size_t count = !car.wheelPositions.empty() ? car.wheelPositions.size()
                 : !visuals.empty()          ? visuals.size()
                                             : 4;
  for (size_t i = 0; i < count; ++i) {
    Wheel w;
    SceneObject* v = i < visuals.size() ? visuals[i].get() : nullptr;
    w.visual = Ref<SceneObject>(v);
    if (v) w.visualRotation = rootInv * v->transform().rotation();
    if (i < car.wheelPositions.size()) w.centre = car.wheelPositions[i];
    else if (v) w.centre = root.InverseTransformPoint(v->transform().position());
    else w.centre = kDefaultWheels[i % 4];
    for (const Wheel& old : before)
      if (v && old.visual.get() == v) {
        w.visualRotation = old.visualRotation;
        if (i >= car.wheelPositions.size()) w.centre = old.centre;
      }
    wheels_.push_back(w);
  }
  wheelbase = 0;
  if (wheels_.size() >= 4) wheelbase = std::fabs(wheels_[0].centre.z - wheels_[2].centre.z);
  if (wheelbase < 0.5f) wheelbase = 2.6f;
}

bool VehicleBinding::Driven(int wheel) const {
  bool front = wheel < 2;
  if (car.drive == "front") return front;
  if (car.drive == "all") return true;
  return !front;
}

void VehicleBinding::ApplyTuning() {
  float mass = car.body() ? std::max(car.body()->mass, 1.f) : 1000.f;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    w.m_suspensionStiffness = car.suspensionStiffness;
    w.m_wheelsDampingCompression = car.suspensionCompression;
    w.m_wheelsDampingRelaxation = car.suspensionDamping;
    w.m_maxSuspensionTravelCm = car.suspensionTravel * 100.f;
    w.m_frictionSlip = car.frictionSlip * (i < static_cast<int>(wheels_.size()) ? wheels_[i].grip : 1.f);
    w.m_rollInfluence = car.rollInfluence;
    w.m_wheelsRadius = car.wheelRadius;
    // Any one wheel may carry the whole car over a bump.
    w.m_maxSuspensionForce = mass * 9.81f * 2.f;
  }
}

void VehicleBinding::ApplyInputs(float dt) {
  int n = vehicle_->getNumWheels();
  int driven = 0;
  for (int i = 0; i < n; ++i) driven += Driven(i) ? 1 : 0;
  float v = car.ForwardSpeed();
  float drive = 0, brake = 0;
  if (!car.enable) {
    brake = car.brakeForce;
  } else {
    float t = car.throttleInput();
    if (t > 0) drive = car.engineForce * t * TorqueCurve(std::max(0.f, v), car.maxspeed);
    if (t < 0) drive = car.engineForce * t * DriveFade(-v, car.reverseSpeed);
    // Over the cap (a boost just ended) the engine holds back until the car is under it.
    if (v > car.maxspeed)
      drive = std::min(drive, -car.engineForce * 0.3f * Clamp01((v - car.maxspeed) / std::max(2.f, car.maxspeed * 0.01f)));
    brake = car.brakeForce * car.brakeInput();
    if (t == 0 && brake == 0) brake = car.rollingResistance;
    if (brake > 0 && car.brakeInput() > 0) drive = 0;  // Bullet ignores brakes on driven wheels
  }
  float steer = WheelAngle() * kDegToRad;
  for (int i = 0; i < n; ++i) {
    bool engine = drive != 0 && Driven(i);
    vehicle_->applyEngineForce(engine ? drive / driven : 0.f, i);
    // Bullet takes the brake as the largest impulse per step a wheel may use to stop.
    vehicle_->setBrake(engine ? 0.f : brake / n * dt, i);
    vehicle_->setSteeringValue(i < 2 ? steer : 0.f, i);
  }
}

// The input turns the wheels away from the way the car is travelling, not from its nose: with
// the tail out the wheels already point down the road, so a slide can be caught with the few
// degrees of lock left at speed. Never past the lock the steering has at this speed.
float VehicleBinding::WheelAngle() const {
  float input = car.steerInput() * car.SteerAngleNow();
  btVector3 v = chassis_->getLinearVelocity();
  const btMatrix3x3& basis = chassis_->getWorldTransform().getBasis();
  float along = v.dot(basis.getColumn(2)), across = v.dot(basis.getColumn(0));
  float speed = std::sqrt(along * along + across * across);
  if (speed < 6.f || along <= 0) return input;
  float t = Clamp01(car.steerFadeSpeed > 0 ? speed * 3.6f / car.steerFadeSpeed : 1.f);
  float lock = car.maxSteerAngle + (car.highSpeedSteerAngle - car.maxSteerAngle) * t;
  float slip = std::atan2(across, along) * 57.29578f * Clamp01(car.stability) * Clamp01((speed - 6.f) / 4.f);
  return Clamp(slip + input, -std::max(lock, std::fabs(input)), std::max(lock, std::fabs(input)));
}

void VehicleBinding::ApplyAero() {
  btVector3 vel = chassis_->getLinearVelocity();
  float speed = vel.length();
  if (speed > 1e-3f) chassis_->applyCentralForce(-vel * (car.dragCoefficient * speed));
  if (wheelsOnGround() == 0) return;  // no lift or push in the air: jumps land where they should
  btVector3 up = chassis_->getWorldTransform().getBasis().getColumn(1);
  chassis_->applyCentralForce(-up * (car.downforce * speed * speed));
}

// The road's up under the wheels, or the world's when fewer than three touch it.
btVector3 VehicleBinding::GroundUp() const {
  btVector3 sum(0, 0, 0);
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle_->getWheelInfo(i);
    if (!w.m_raycastInfo.m_isInContact) continue;
    sum += w.m_raycastInfo.m_contactNormalWS;
    ++n;
  }
  if (n < 3 || sum.length2() < 1e-6f) return btVector3(0, 1, 0);
  return sum.normalized();
}

// A spring and damper on roll and pitch towards the road: the body leans a little in a hard
// turn instead of tipping, and a car on its side or roof rights itself within a second or two.
void VehicleBinding::KeepUpright(float dt) {
  float k = Clamp01(car.stability);
  if (k <= 0) return;
  const btMatrix3x3& basis = chassis_->getWorldTransform().getBasis();
  btVector3 up = basis.getColumn(1);
  btVector3 target = GroundUp();
  btVector3 axis = up.cross(target);
  float s = axis.length();
  float c = up.dot(target);
  float angle = std::atan2(s, c);
  if (s > 1e-4f) axis /= s;
  else axis.setZero();
  // Past its side it rolls back over along its nose, never end over end: it lands facing the
  // way it was going.
  if (c < 0) axis = basis.getColumn(2) * (axis.dot(basis.getColumn(2)) >= 0 ? 1.f : -1.f);
  // Stronger the further over: a lean in a bend is left mostly alone, a car on its side not.
  float wn = 2.5f + 5.5f * Clamp01(angle / 1.2f);
  btVector3 w = chassis_->getAngularVelocity();
  btVector3 tilt = w - up * w.dot(up);  // roll and pitch rates
  btVector3 accel = axis * (wn * wn * angle) - tilt * (1.6f * wn);
  chassis_->setAngularVelocity(w + accel * (k * dt));
}

// A car can only turn as fast as its tyres push it sideways, grip * g / v; a spin is the
// body turning faster than that. Bleed off the excess, quicker the further past it is.
void VehicleBinding::LimitYaw(float dt) {
  float k = Clamp01(car.stability);
  if (k <= 0 || wheelsOnGround() < 2) return;
  btVector3 up = chassis_->getWorldTransform().getBasis().getColumn(1);
  btVector3 w = chassis_->getAngularVelocity();
  float yaw = w.dot(up);
  float v = chassis_->getLinearVelocity().length();
  float allowed = 1.1f * std::max(0.3f, car.frictionSlip) * kGravity / std::max(v, 4.f) + 0.1f;
  float excess = std::fabs(yaw) - allowed;
  if (excess <= 0) return;
  float cut = std::min(excess, excess * 8.f * k * dt);
  chassis_->setAngularVelocity(w - up * (yaw > 0 ? cut : -cut));
}

// Bullet's wheels push back only after the body has moved, so a braked car on a slope would
// creep a few millimetres a step. Held cars take the downhill pull off themselves instead.
void VehicleBinding::HoldOnSlope() {
  bool held = !car.enable || (car.brakeInput() > 0 && car.throttleInput() == 0);
  if (!held || wheelsOnGround() < 3 || std::fabs(car.ForwardSpeed()) > 2.f) return;
  if (chassis_->getInvMass() <= 0) return;
  btVector3 g = chassis_->getGravity() / chassis_->getInvMass();
  btVector3 up = chassis_->getWorldTransform().getBasis().getColumn(1);
  chassis_->applyCentralForce(-(g - up * g.dot(up)));
}

void VehicleBinding::BeforeStep(PhysicsWorld&, float dt) {
  if (!vehicle_ && !Bind()) return;
  bool dynamic = !chassis_->isKinematicObject();
  action_->active = dynamic;
  if (!dynamic) return;
  velocityBefore_ = chassis_->getLinearVelocity();
  ReadSurfaces();
  ApplyTuning();
  ApplyInputs(dt);
  ApplyAero();
  ApplySurfaceDrag();
  KeepUpright(dt);
  LimitYaw(dt);
  HoldOnSlope();
}

void VehicleBinding::AfterStep(PhysicsWorld&, float dt) {
  if (!vehicle_) return;
  if (!chassis_->isKinematicObject()) ScrubOnWalls(dt);
  PoseWheels(dt);
}

// What each wheel stood on in the last step. The road's own mesh carries its verges too, so
// there the place across the road tells asphalt from verge.
void VehicleBinding::ReadSurfaces() {
  for (size_t i = 0; i < wheels_.size(); ++i) {
    Wheel& w = wheels_[i];
    const Raycaster::Hit* hit = i < raycaster_->hits.size() ? &raycaster_->hits[i] : nullptr;
    Collider* c = hit && hit->object ? PhysicsWorld::ColliderOf(hit->object, -1) : nullptr;
    if (!c) {
      w.grip = 1, w.drag = 0;  // in the air: nothing to slow it
      continue;
    }
    std::string surface = c->surface;
    if (surface == "road")
      if (RoadBuilder* road = c->object().GetComponentInParent<RoadBuilder>()) {
        Vec3 p = FromBt(hit->point);
        w.roadHint = road->DistanceAlong(p, w.roadHint, 30);
        surface = road->SurfaceAcross(w.roadHint, road->OffsetFromCentre(p, w.roadHint).x);
      }
    SurfaceGrip g = GripOf(surface);
    w.grip = g.grip, w.drag = g.drag;
  }
}

void VehicleBinding::ApplySurfaceDrag() {
  if (wheels_.empty()) return;
  float share = 0;
  for (const Wheel& w : wheels_) share += w.drag;
  share /= static_cast<float>(wheels_.size());
  if (share <= 0 || chassis_->getInvMass() <= 0) return;
  btVector3 v = chassis_->getLinearVelocity();
  v.setY(0);
  chassis_->applyCentralForce(-v * (share / chassis_->getInvMass()));
}

// The sideways normal of a fixed thing the body is touching (a barrier, a wall, a block).
bool VehicleBinding::WallNormal(btVector3& normal) const {
  btDispatcher* d = world->dynamics().getDispatcher();
  for (int m = 0; m < d->getNumManifolds(); ++m) {
    const btPersistentManifold* pm = d->getManifoldByIndexInternal(m);
    const btCollisionObject* other = pm->getBody0() == chassis_   ? pm->getBody1()
                                     : pm->getBody1() == chassis_ ? pm->getBody0()
                                                                  : nullptr;
    if (!other || !other->isStaticOrKinematicObject() || !other->hasContactResponse()) continue;
    for (int k = 0; k < pm->getNumContacts(); ++k) {
      const btManifoldPoint& cp = pm->getContactPoint(k);
      if (cp.getDistance() > 0.05f || std::fabs(cp.m_normalWorldOnB.y()) > 0.5f) continue;
      normal = btVector3(cp.m_normalWorldOnB.x(), 0, cp.m_normalWorldOnB.z()).normalized();
      return true;
    }
  }
  return false;
}

void VehicleBinding::ScrubOnWalls(float dt) {
  btVector3 n;
  bool touching = WallNormal(n);
  if (touching) {
    btVector3 v = chassis_->getLinearVelocity();
    btVector3 flat(v.x(), 0, v.z());
    float keep = 1.f - kWallRub * dt;
    if (!onWall_) {
      // How squarely it came in, from the speed it had before the wall took its share.
      btVector3 before(velocityBefore_.x(), 0, velocityBefore_.z());
      float speed = before.length();
      float sine = speed > 1.f ? std::fabs(before.dot(n)) / speed : 0.f;
      keep *= 1.f - std::min(kWallImpactMax, kWallImpactScrub * sine);
    }
    chassis_->setLinearVelocity(btVector3(flat.x() * keep, v.y(), flat.z() * keep));
  }
  onWall_ = touching;
}

void VehicleBinding::PoseWheels(float dt) {
  const Transform& root = car.transform();
  Quat rootRot = root.rotation();
  float v = car.ForwardSpeed() / 3.6f;
  for (int i = 0; i < vehicle_->getNumWheels() && i < static_cast<int>(wheels_.size()); ++i) {
    Wheel& w = wheels_[i];
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    if (info.m_raycastInfo.m_isInContact) w.spin += v * dt / std::max(0.05f, car.wheelRadius);
    w.spin = std::fmod(w.spin, 6.2831853f);
    SceneObject* visual = w.visual.get();
    if (!visual) continue;
    float drop = car.suspensionRestLength - info.m_raycastInfo.m_suspensionLength;
    Vec3 local = w.centre + Vec3{0, drop, 0};
    Quat steer = Quat::AxisAngle({0, 1, 0}, info.m_steering);
    Quat spin = Quat::AxisAngle({1, 0, 0}, w.spin);
    visual->transform().SetPositionAndRotation(root.TransformPoint(local),
                                               rootRot * steer * spin * w.visualRotation);
  }
}

void VehicleBinding::ResetSuspension() {
  if (!vehicle_) return;
  vehicle_->resetSuspension();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    vehicle_->applyEngineForce(0, i);
    vehicle_->getWheelInfo(i).m_deltaRotation = 0;
  }
}

int VehicleBinding::wheelsOnGround() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

}  // namespace sr
