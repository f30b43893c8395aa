/*
 * Carries a component's motion calls to its Bullet body through the proxy, which exists while the
 * component is joined to a physics world. Without a proxy, velocities are kept in the pending
 * fields and forces are dropped. Enabling joins the current world; disabling, destroying and
 * destruction all leave through the same helper, which does nothing when there is no proxy.
 */
#include "platform/Rigidbody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineAccess.h"
#include "platform/ComponentRegistry.h"
#include "platform/Time.h"

namespace sr {

SR_REGISTER_COMPONENT(Rigidbody) {
  r.Field("mass", &Rigidbody::mass);
  r.Field("drag", &Rigidbody::drag);
  r.Field("angularDrag", &Rigidbody::angularDrag);
  r.Field("isKinematic", &Rigidbody::isKinematic);
  r.Field("useGravity", &Rigidbody::useGravity);
  r.Field("centerOfMass", &Rigidbody::centerOfMass);
}

namespace {
void Leave(Rigidbody& rb, bool rehome = true) {
  if (BodyProxy* p = EngineAccess::Proxy(rb)) p->world->RemoveBody(rb, rehome);
}
// Forces only reach a dynamic body that is in a world.
btRigidBody* Movable(const Rigidbody& rb) {
  BodyProxy* p = EngineAccess::Proxy(rb);
  // Both flags are tested because isKinematic is a plain registered field that can change without
  // SetKinematic telling the world.
  if (!p || p->kinematic || rb.isKinematic) return nullptr;
  // Bullet does not integrate a sleeping body, so it is woken before the force is applied.
  p->body->activate(true);
  return p->body.get();
}
}  // namespace

Rigidbody::~Rigidbody() { Leave(*this, false); }

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}
void Rigidbody::OnDisable() { Leave(*this); }
void Rigidbody::OnDestroy() { Leave(*this); }

Vec3 Rigidbody::velocity() const {
  return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : pendingVelocity;
}

void Rigidbody::SetVelocity(Vec3 v) {
  // With no body yet, the value is held where velocity() reads it back.
  if (!proxy_) { pendingVelocity = v; return; }
  proxy_->body->setLinearVelocity(ToBt(v));
  proxy_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!proxy_) { pendingAngularVelocity = w; return; }
  proxy_->body->setAngularVelocity(ToBt(w));
  proxy_->body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* b = Movable(*this);
  if (!b) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Bullet divides by mass, so multiplying first cancels it: mass 2 and acceleration 3 give
    // force 6, and 6 / 2 = 3.
    case ForceMode::Acceleration: b->applyCentralForce(f * mass); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  btRigidBody* b = Movable(*this);
  if (!b) return;
  btVector3 f = ToBt(force);
  // Bullet wants the lever arm from the centre of mass in world axes; a force at that centre adds
  // no spin.
  btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * mass, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * mass, rel); break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = Movable(*this);
  if (!b) return;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
      // Set directly, bypassing inertia: with a fixed step of 0.02, a torque of 5 adds 0.1 rad/s
      // per call.
      b->setAngularVelocity(b->getAngularVelocity() + t * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
  }
}

void Rigidbody::SetKinematic(bool kinematic) {
  // The field is written even without a body, so the choice is not lost while the component is out
  // of the world.
  isKinematic = kinematic;
  if (proxy_) proxy_->world->SetKinematic(*proxy_, kinematic);
}

void Rigidbody::ResetPose(Vec3 position, Quat rotation) {
  // The transform and the body are both moved, so neither is left at the old pose. Motion is
  // cleared either way: by the teleport's last argument, or in the pending velocities.
  object().transform().SetPositionAndRotation(position, rotation);
  if (proxy_) proxy_->world->Teleport(*proxy_, position, rotation, true);
  else pendingVelocity = pendingAngularVelocity = {};
}

}  // namespace sr
