/*
 * Ties a collider's stay in the physics world to its component's life: enabling joins the current
 * world, while disabling or destroying leaves the world its proxy names. Leaving clears the proxy,
 * so a second call does nothing.
 */
#include "platform/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineAccess.h"
#include "platform/SceneObject.h"

namespace sr {

namespace {
void Leave(Collider& c) {
  if (ColliderProxy* p = EngineAccess::Proxy(c)) p->world->RemoveCollider(c);
}
}  // namespace

Collider::~Collider() { Leave(*this); }

Rigidbody* Collider::attachedRigidbody() const {
  if (proxy_) return proxy_->body ? proxy_->body->rb : nullptr;
  return object().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() { Leave(*this); }
void Collider::OnDestroy() { Leave(*this); }

}  // namespace sr
