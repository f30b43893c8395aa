#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/runtime/EngineAccess.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace sr {

namespace {

// Resting contacts hover around zero; a little slack keeps a parked body "touching".
constexpr float kCollisionSlack = 0.01f;

// A collider's own object leads straight to its proxy; a body leads to the compound child at
// childIndex. An index outside the list falls back to the first child, and a body without children
// gives null.
ColliderProxy* ProxyAt(const btCollisionObject* obj, int childIndex) {
  void* user = obj->getUserPointer();
  if (!user) return nullptr;
  if (obj->getUserIndex() == static_cast<int>(ProxyKind::Collider))
    return static_cast<ColliderProxy*>(user);
  auto* body = static_cast<BodyProxy*>(user);
  if (body->shapes.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(body->shapes.size()))
    return body->shapes[childIndex];
  return body->shapes.front();
}

// Scenery and triggers are not btRigidBody objects, so they count as standing still.
Vec3 VelocityOf(const btCollisionObject* obj) {
  const btRigidBody* rb = btRigidBody::upcast(obj);
  return rb ? FromBt(rb->getLinearVelocity()) : Vec3{};
}

// Orders pairs by the first number, then the second: (2, 9) comes before (3, 4).
bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
  return a1 != a2 ? a1 < a2 : b1 < b2;
}

// The objects told about a contact of c: its own, and its body's when that is another one.
void Receivers(Collider& c, SceneObject* out[2]) {
  out[0] = &c.object();
  out[1] = nullptr;
  if (Rigidbody* rb = c.attachedRigidbody())
    if (&rb->object() != out[0]) out[1] = &rb->object();
}

template <class Fn>
void ForEachReceiver(Collider& c, Fn&& fn) {
  SceneObject* objects[2];
  Receivers(c, objects);
  for (SceneObject* o : objects) {
    if (!o) continue;
    // Handlers may add components; work on a snapshot.
    std::vector<Component*> list;
    list.reserve(o->components().size());
    for (auto& comp : o->components()) list.push_back(comp.get());
    // The flag is read just before each call, so a component that an earlier handler marked for
    // destruction is passed over.
    for (Component* comp : list)
      if (!EngineAccess::State(*comp).destroyRequested) fn(*comp);
  }
}

}  // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
  current_.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) ScanManifold(*dispatcher.getManifoldByIndexInternal(i));

  std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) {
    return KeyLess(x.seqA, x.seqB, y.seqA, y.seqB);
  });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Touch& x, const Touch& y) {
                               return x.seqA == y.seqA && x.seqB == y.seqB;
                             }),
                 current_.end());

  size_t i = 0, j = 0;
  while (i < current_.size() || j < previous_.size()) {
    bool takeCurrent = j == previous_.size() ||
                       (i < current_.size() && KeyLess(current_[i].seqA, current_[i].seqB,
                                                       previous_[j].seqA, previous_[j].seqB));
    bool takePrevious = i == current_.size() ||
                        (j < previous_.size() && KeyLess(previous_[j].seqA, previous_[j].seqB,
                                                         current_[i].seqA, current_[i].seqB));
    if (takeCurrent) {
      const Touch& t = current_[i++];
      events_.push_back({t.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, t});
    } else if (takePrevious) {
      const Touch& t = previous_[j++];
      // A collider that left the world ends its pairs silently.
      if (StillJoined(t.a, t.seqA) && StillJoined(t.b, t.seqB))
        events_.push_back({t.trigger ? Kind::TriggerExit : Kind::CollisionExit, t});
    } else {
      ++i;
      ++j;
    }
  }
  previous_.swap(current_);
}

void ContactTracker::ScanManifold(const btPersistentManifold& m) {
  const btCollisionObject* o0 = m.getBody0();
  const btCollisionObject* o1 = m.getBody1();
  // An object without contact response is a trigger. A pair with one needs a distance of 0 or
  // less, while solid pairs count up to 0.01 apart.
  bool triggerPair = !o0->hasContactResponse() || !o1->hasContactResponse();
  float slack = triggerPair ? 0.f : kCollisionSlack;
  for (int k = 0; k < m.getNumContacts(); ++k) {
    const btManifoldPoint& pt = m.getContactPoint(k);
    if (pt.getDistance() > slack) continue;
    ColliderProxy* a = ProxyAt(o0, pt.m_index0);
    ColliderProxy* b = ProxyAt(o1, pt.m_index1);
    if (!a || !b || a == b) continue;
    AddTouch(a, b, FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB),
             VelocityOf(o0) - VelocityOf(o1));
  }
}

void ContactTracker::AddTouch(ColliderProxy* a, ColliderProxy* b, Vec3 point, Vec3 normalOnB,
                              Vec3 relVel) {
  // The lower number goes first, so a pair has one key whichever way round Bullet reports it: 7
  // and 3 become 3 and 7. Normal and velocity are relative to the order, so they flip with it.
  if (a->seq > b->seq) {
    std::swap(a, b);
    normalOnB = -normalOnB;
    relVel = -relVel;
  }
  Touch t;
  t.seqA = a->seq;
  t.seqB = b->seq;
  t.trigger = a->trigger || b->trigger;
  t.a = Ref<Collider>(a->collider);
  t.b = Ref<Collider>(b->collider);
  t.point = point;
  t.normal = normalOnB;
  t.relativeVelocity = relVel;
  current_.push_back(t);
}

// The number must match as well: a collider that left and joined again has a new proxy with a new
// number, and older events no longer concern it.
bool ContactTracker::StillJoined(const Ref<Collider>& c, uint64_t seq) {
  Collider* col = c.get();
  return col && EngineAccess::Proxy(*col) && EngineAccess::Proxy(*col)->seq == seq;
}

void ContactTracker::Deliver() {
  std::vector<Event> batch;
  batch.swap(events_);
  for (const Event& e : batch) {
    const Touch& t = e.touch;
    if (!StillJoined(t.a, t.seqA) || !StillJoined(t.b, t.seqB)) continue;
    Collider& a = *t.a.get();
    Collider& b = *t.b.get();
    switch (e.kind) {
      case Kind::TriggerEnter:
      case Kind::TriggerExit: {
        bool enter = e.kind == Kind::TriggerEnter;
        DeliverTrigger(a, b, enter);
        // The first side's handlers may have destroyed the second; Refs tell.
        if (t.b.get()) DeliverTrigger(b, a, enter);
        break;
      }
      case Kind::CollisionEnter:
      case Kind::CollisionExit: {
        bool enter = e.kind == Kind::CollisionEnter;
        DeliverCollision(a, b, t.point, t.normal, t.relativeVelocity, enter);
        if (t.b.get()) DeliverCollision(b, a, t.point, -t.normal, -t.relativeVelocity, enter);
        break;
      }
    }
  }
}

void ContactTracker::DeliverTrigger(Collider& self, Collider& other, bool enter) {
  ForEachReceiver(self, [&](Component& c) {
    if (enter) c.OnTriggerEnter(other);
    else c.OnTriggerExit(other);
  });
}

void ContactTracker::DeliverCollision(Collider& self, Collider& other, Vec3 point, Vec3 normal,
                                      Vec3 relVel, bool enter) {
  Collision col;
  col.collider = &other;
  col.rigidbody = other.attachedRigidbody();
  col.point = point;
  col.normal = normal;
  col.relativeVelocity = relVel;
  ForEachReceiver(self, [&](Component& c) {
    if (enter) c.OnCollisionEnter(col);
    else c.OnCollisionExit(col);
  });
}

void ContactTracker::Clear() {
  previous_.clear();
  current_.clear();
  events_.clear();
}

}  // namespace sr
