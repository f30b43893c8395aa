/*
 * Keeps a Bullet world in step with the scene's colliders and rigidbodies. Each one that joins
 * gets a proxy, owned by colliders_ or bodies_ and reachable from both the component and Bullet's
 * user pointer. Solid colliders under a body become children of its compound; scenery and triggers
 * get objects of their own. PhysicsStep copies changed scene poses in, runs attachments around one
 * Bullet step, copies active bodies out and collects contacts, which DeliverContacts hands out
 * separately. Pose stamps tell moved objects from still ones, so poses written by physics must
 * refresh them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsAttachment.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/ShapeFactory.h"
#include "engine/runtime/EngineAccess.h"
#include "platform/SceneObject.h"

namespace sr {

namespace {

// Below this many leaves a rebuilt broadphase tree is paired bottom-up, which costs the cube.
constexpr int kBottomUpLeaves = 8;

// Returned by reference, so that the constructor and destructor can write the slot that Current
// reads.
PhysicsWorld*& CurrentSlot() {
  static PhysicsWorld* current = nullptr;
  return current;
}

// Changes whenever a local pose anywhere up the parent chain changes, so moved scenery and
// teleported bodies are found without comparing poses.
unsigned PoseStamp(const SceneObject& obj) {
  // The factor makes the level count: version 2 under a parent at 5 gives 3 * 31 + 6 = 99, while 5
  // under 2 gives 6 * 31 + 3 = 189. Unsigned overflow wraps, and stamps are only compared for
  // equality.
  unsigned s = 0;
  for (const SceneObject* o = &obj; o; o = o->parent()) s = s * 31u + o->transform().version() + 1u;
  return s;
}

btTransform ColliderFrame(const Collider& c) {
  const Transform& t = c.object().transform();
  // A mesh ignores center and sits at the object's own position. The frame carries no scale, only
  // position and rotation.
  Vec3 p = c.shape() == Collider::Shape::Mesh ? t.position() : t.TransformPoint(c.center);
  return ToBt(p, t.rotation());
}

Vec3 ComOffset(const Rigidbody& rb, Quat rotation) {
  // The centre of mass is in local units, so it is scaled first and then rotated: (0, -0.5, 0) at
  // scale 2 without rotation gives (0, -1, 0).
  return rotation * Scale(rb.centerOfMass, rb.object().transform().lossyScale());
}

btTransform BodyFrame(const Rigidbody& rb) {
  const Transform& t = rb.object().transform();
  Quat q = t.rotation();
  // Bullet puts a body's origin at its centre of mass, hence the offset; SyncBodyOut subtracts it
  // again.
  return ToBt(t.position() + ComOffset(rb, q), q);
}

// The nearest Rigidbody up the chain decides; it only counts once it is in this world.
Rigidbody* NearestBody(const Collider& c) {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

template <class T>
void EraseOne(std::vector<T>& v, const T& x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

template <class T>
void EraseOwned(std::vector<std::unique_ptr<T>>& v, const T* x) {
  auto it = std::find_if(v.begin(), v.end(), [x](const auto& p) { return p.get() == x; });
  // Erasing destroys the owned object, so x must not be used afterwards.
  if (it != v.end()) v.erase(it);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life of the world

PhysicsWorld::PhysicsWorld() {
  // Bullet's default pools hold 4096 contact manifolds and algorithms, about 4 MB written at
  // start-up; a stage touches a few dozen at once, and past the pool Bullet allocates as needed.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  // The Bullet world borrows these parts through raw pointers, so they have to outlive it.
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Scenery is put to sleep and its bounds refreshed only when it moves: a stage holds far
  // more static pieces than bodies.
  world_->setForceUpdateAllAabbs(false);
  // Remembered so that destroying this world, while it is still the current one, brings the
  // earlier one back.
  previous_ = CurrentSlot();
  CurrentSlot() = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Attachments let go of each body while it still exists.
  for (auto& b : bodies_)
    for (PhysicsAttachment* a : attachments_) a->BodyLeaving(*b->body);
  // Walks a copy, so an attachment that removes itself during the call does not disturb the loop.
  for (PhysicsAttachment* a : std::vector<PhysicsAttachment*>(attachments_)) a->WorldClosing();
  attachments_.clear();
  // Colliders go before bodies, because RemoveOwnObject edits the trigger list of the body a
  // trigger rides on. Clearing the proxies makes a later disable or destroy of the component a
  // no-op.
  for (auto& p : colliders_) {
    RemoveOwnObject(*p);
    EngineAccess::SetProxy(*p->collider, nullptr);
  }
  for (auto& b : bodies_) {
    world_->removeRigidBody(b->body.get());
    EngineAccess::SetProxy(*b->rb, nullptr);
  }
  colliders_.clear();
  bodies_.clear();
  if (CurrentSlot() == this) CurrentSlot() = previous_;
}

PhysicsWorld* PhysicsWorld::Current() { return CurrentSlot(); }

// Bullet's default filter needs each side's mask to contain the other's group, so a change to one
// row needs its counterpart in the other. Scenery skips scenery, kinematic bodies and static
// triggers, while a body trigger meets every group here. An unknown group collides with nothing.
int PhysicsWorld::MaskOf(int group) {
  switch (group) {
    case kDynamic: return kDynamic | kStatic | kKinematic | kStaticTrigger | kBodyTrigger;
    case kStatic: return kDynamic | kBodyTrigger;
    case kKinematic: return kDynamic | kStaticTrigger | kBodyTrigger;
    case kStaticTrigger: return kDynamic | kKinematic | kBodyTrigger;
    case kBodyTrigger: return kDynamic | kStatic | kKinematic | kStaticTrigger | kBodyTrigger;
  }
  return 0;
}

void PhysicsWorld::SetGravity(Vec3 g) { world_->setGravity(ToBt(g)); }
Vec3 PhysicsWorld::gravity() const { return FromBt(world_->getGravity()); }

void PhysicsWorld::BeforeSceneUnload() { contacts_.Clear(); }

// ---------------------------------------------------------------------------------------------
// Colliders joining and leaving

void PhysicsWorld::AddCollider(Collider& c) {
  if (EngineAccess::Proxy(c)) return;
  Rigidbody* rb = NearestBody(c);
  // A body that has not joined this world yet counts as absent. The collider then joins as scenery
  // or under no body, and AdoptColliders moves it over once the body arrives.
  if (rb && !(EngineAccess::Proxy(*rb) && EngineAccess::Proxy(*rb)->world == this)) rb = nullptr;
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& p = *owned;
  p.world = this;
  p.collider = &c;
  p.seq = nextSeq_++;
  p.trigger = c.isTrigger;
  // The two flags mark a part of a body and solid scenery; a trigger has neither. If no shape
  // results, owned frees the proxy and the component stays unregistered.
  if (!BuildShape(c, rb && !p.trigger, !rb && !p.trigger, p)) return;
  colliders_.push_back(std::move(owned));
  EngineAccess::SetProxy(c, &p);
  if (rb && !p.trigger) {
    BodyProxy& b = *EngineAccess::Proxy(*rb);
    // The child has to be in the list before the rebuild, which makes the compound from that list.
    JoinBody(p, b);
    RebuildBodyShape(b);
  } else {
    JoinAsOwnObject(p, rb);
  }
}

void PhysicsWorld::JoinAsOwnObject(ColliderProxy& p, Rigidbody* rb) {
  Collider& c = *p.collider;
  std::unique_ptr<btCollisionObject> obj;
  if (p.trigger) obj = std::make_unique<btGhostObject>();
  else obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(p.shape.get());
  obj->setUserPointer(&p);
  obj->setUserIndex(static_cast<int>(ProxyKind::Collider));
  obj->setFriction(c.friction);
  obj->setRestitution(c.restitution);
  int flags = obj->getCollisionFlags();
  int group = kStatic;
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (p.trigger && rb) {
    BodyProxy& b = *EngineAccess::Proxy(*rb);
    group = kBodyTrigger;
    p.body = &b;
    // Stored relative to the body, so that body pose times local gives the world pose, here and in
    // SyncTriggersOf.
    p.local = BodyFrame(*rb).inverse() * ColliderFrame(c);
    // A riding trigger must not report its own body or the other triggers on it. The list does not
    // hold this trigger yet, so the loop meets only its siblings.
    obj->setIgnoreCollisionCheck(b.body.get(), true);
    for (ColliderProxy* t : b.triggers) obj->setIgnoreCollisionCheck(t->object.get(), true);
    b.triggers.push_back(&p);
    obj->setWorldTransform(b.body->getWorldTransform() * p.local);
    obj->setActivationState(DISABLE_DEACTIVATION);
  } else {
    group = p.trigger ? kStaticTrigger : kStatic;
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    obj->setWorldTransform(ColliderFrame(c));
    obj->setActivationState(ISLAND_SLEEPING);
    // Each newcomer moves the rebuild back: joins at steps 10 and 11 set it to 10 and then 11 plus
    // STAGECOUNT, so a quick run of joins ends in one rebuild.
    rebalanceAt_ = steps_ + btDbvtBroadphase::STAGECOUNT;
  }
  obj->setCollisionFlags(flags);
  p.poseStamp = PoseStamp(c.object());
  // The pieces copy the main object's flags and pose, so both must be final by this point.
  for (ColliderProxy::Piece& piece : p.pieces) {
    piece.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *piece.object;
    o.setCollisionShape(piece.shape.get());
    o.setUserPointer(&p);
    o.setUserIndex(static_cast<int>(ProxyKind::Collider));
    o.setFriction(c.friction);
    o.setRestitution(c.restitution);
    o.setCollisionFlags(flags);
    o.setWorldTransform(obj->getWorldTransform());
    o.setActivationState(ISLAND_SLEEPING);
  }
  world_->addCollisionObject(obj.get(), group, MaskOf(group));
  for (ColliderProxy::Piece& piece : p.pieces) world_->addCollisionObject(piece.object.get(), group, MaskOf(group));
  // A set object marks a collider that stands on its own; RemoveOwnObject and SyncStaticPoses go
  // by it.
  p.object = std::move(obj);
}

// Bullet does not know the new child until the caller runs RebuildBodyShape.
void PhysicsWorld::JoinBody(ColliderProxy& p, BodyProxy& b) {
  p.body = &b;
  p.local = BodyFrame(*b.rb).inverse() * ColliderFrame(*p.collider);
  b.shapes.push_back(&p);
}

void PhysicsWorld::RemoveOwnObject(ColliderProxy& p) {
  if (!p.object) return;
  // Bullet has to forget each object before it is freed, because the world holds only raw
  // pointers.
  for (ColliderProxy::Piece& piece : p.pieces)
    if (piece.object) {
      world_->removeCollisionObject(piece.object.get());
      piece.object.reset();
    }
  world_->removeCollisionObject(p.object.get());
  if (p.body) EraseOne(p.body->triggers, &p);
  p.object.reset();
}

void PhysicsWorld::DestroyColliderProxy(ColliderProxy* p) {
  RemoveOwnObject(*p);
  // The body gets a compound without this child before EraseOwned frees the child's shape, which
  // the old compound still points to.
  if (BodyProxy* b = p->body; b && !p->trigger) {
    EraseOne(b->shapes, p);
    p->body = nullptr;
    RebuildBodyShape(*b);
  }
  EngineAccess::SetProxy(*p->collider, nullptr);
  EraseOwned(colliders_, p);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderProxy* p = EngineAccess::Proxy(c);
  if (!p || p->world != this) return;
  DestroyColliderProxy(p);
}

// ---------------------------------------------------------------------------------------------
// Bodies joining and leaving

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (EngineAccess::Proxy(rb)) return;
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& b = *owned;
  b.world = this;
  b.rb = &rb;
  // Bodies and colliders draw from the same counter, so a number is not shared between them.
  b.seq = nextSeq_++;
  b.kinematic = rb.isKinematic;
  // Bullet treats zero mass as immovable, so a mass of zero or less becomes 0.001.
  b.mass = std::max(rb.mass, 1e-3f);
  b.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserPointer(&b);
  body.setUserIndex(static_cast<int>(ProxyKind::Body));
  body.setWorldTransform(BodyFrame(rb));
  // Both poses start equal, so the first step does not take the placement for movement.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  // Picks up the velocity that RemoveBody saved when the body last left.
  body.setLinearVelocity(ToBt(rb.pendingVelocity));
  body.setAngularVelocity(ToBt(rb.pendingAngularVelocity));
  body.setDamping(rb.drag, rb.angularDrag);
  // Keeps the world from giving this body its gravity on joining or when the world's gravity
  // changes.
  if (!rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.poseStamp = PoseStamp(rb.object());
  // Has to come before AdoptColliders, since AddCollider only counts a body whose proxy is set.
  EngineAccess::SetProxy(rb, &b);
  bodies_.push_back(std::move(owned));
  if (b.kinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  AdoptColliders(b);
  RebuildBodyShape(b);
}

// Colliders that joined before their body did (component order in a file is free).
void PhysicsWorld::AdoptColliders(BodyProxy& b) {
  for (Collider* c : b.rb->object().GetComponentsInChildren<Collider>(true)) {
    ColliderProxy* p = EngineAccess::Proxy(*c);
    // A collider under a nearer, inner Rigidbody belongs to that one and is left alone.
    if (!p || p->world != this || NearestBody(*c) != b.rb) continue;
    if (p->body == &b) continue;
    if (!p->pieces.empty()) {
      // Built as scenery in pieces; a body's part is made again, as one shape.
      DestroyColliderProxy(p);
      AddCollider(*c);
      continue;
    }
    // Only the separate object goes; the proxy keeps its shape and its number for the new role.
    RemoveOwnObject(*p);
    if (p->trigger) JoinAsOwnObject(*p, b.rb);
    else JoinBody(*p, b);
  }
}

// Builds a new compound from b.shapes and puts the body back into the world with fresh mass and
// filters. The body is taken out first, so the world does not hold it while shape and mass change.
void PhysicsWorld::RebuildBodyShape(BodyProxy& b) {
  btRigidBody& body = *b.body;
  if (body.isInWorld()) world_->removeRigidBody(&body);
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.shapes.size()));
  for (size_t i = 0; i < b.shapes.size(); ++i) {
    // Must equal the position in the compound, because hits and contacts are traced back to a
    // collider by that index.
    b.shapes[i]->childIndex = static_cast<int>(i);
    compound->addChildShape(b.shapes[i]->local, b.shapes[i]->shape.get());
  }
  // The body switches to the new compound before the move below frees the old one.
  body.setCollisionShape(compound.get());
  b.compound = std::move(compound);
  if (!b.shapes.empty()) {
    // Bullet keeps friction and restitution per object, so the first child decides for the whole
    // body.
    body.setFriction(b.shapes.front()->collider->friction);
    body.setRestitution(b.shapes.front()->collider->restitution);
  }
  ApplyMassProps(b);
  AddBodyToWorld(b);
}

void PhysicsWorld::ApplyMassProps(BodyProxy& b) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    // Zero mass keeps the solver from pushing a body only code may move. Bullet marks massless
    // bodies static, which would drop it from the moving set: take that back.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    return;
  }
  btVector3 inertia(1, 1, 1);
  // Without children there is no extent to derive inertia from, so it follows the mass alone: mass
  // 10 gives 4 on each axis.
  if (b.shapes.empty()) inertia *= 0.4f * b.mass;
  else b.compound->calculateLocalInertia(b.mass, inertia);
  body.setMassProps(b.mass, inertia);
  body.updateInertiaTensor();
  // Bullet stores gravity as a force worked out from the mass, so it has to be set again whenever
  // the mass changes.
  if (b.rb->useGravity) body.setGravity(world_->getGravity());
}

void PhysicsWorld::AddBodyToWorld(BodyProxy& b) {
  int group = b.kinematic ? kKinematic : kDynamic;
  world_->addRigidBody(b.body.get(), group, MaskOf(group));
  if (!b.rb->useGravity) b.body->setGravity(btVector3(0, 0, 0));
  if (b.kinematic || b.neverSleep) b.body->forceActivationState(DISABLE_DEACTIVATION);
}

// Takes out a body and every collider riding on it. Attachments hear of it first, then the proxies
// go, and the motion is saved in the component. With rehome, colliders that are still enabled join
// again through AddCollider.
void PhysicsWorld::RemoveBody(Rigidbody& rb, bool rehome) {
  BodyProxy* b = EngineAccess::Proxy(rb);
  if (!b || b->world != this) return;
  for (PhysicsAttachment* a : attachments_) a->BodyLeaving(*b->body);
  world_->removeRigidBody(b->body.get());
  // Components are gathered first, because the loop over them destroys their proxies and shrinks
  // b->triggers.
  std::vector<Collider*> riders;
  for (ColliderProxy* p : b->shapes) riders.push_back(p->collider);
  for (ColliderProxy* p : b->triggers) riders.push_back(p->collider);
  for (Collider* c : riders) {
    ColliderProxy* p = EngineAccess::Proxy(*c);
    RemoveOwnObject(*p);
    p->body = nullptr;
    EngineAccess::SetProxy(*c, nullptr);
    EraseOwned(colliders_, p);
  }
  rb.pendingVelocity = FromBt(b->body->getLinearVelocity());
  rb.pendingAngularVelocity = FromBt(b->body->getAngularVelocity());
  // Cleared before the rehoming, so that AddCollider no longer takes this body for a joined one.
  EngineAccess::SetProxy(rb, nullptr);
  EraseOwned(bodies_, b);
  // Colliders staying behind become scenery (or part of an outer body).
  if (rehome)
    for (Collider* c : riders)
      if (c->isActiveAndEnabled() && !EngineAccess::State(*c).destroyRequested) AddCollider(*c);
}

void PhysicsWorld::AddAttachment(PhysicsAttachment& a) {
  // A second entry would run the attachment twice in every step.
  if (std::find(attachments_.begin(), attachments_.end(), &a) == attachments_.end())
    attachments_.push_back(&a);
}

void PhysicsWorld::RemoveAttachment(PhysicsAttachment& a) { EraseOne(attachments_, &a); }

// ---------------------------------------------------------------------------------------------
// Body state switches

void PhysicsWorld::SetKinematic(BodyProxy& b, bool kinematic) {
  // Written even when the proxy already agrees; otherwise SyncBodyIn would find a difference and
  // switch the body back.
  b.rb->isKinematic = kinematic;
  if (b.kinematic == kinematic) return;
  // Set before ApplyMassProps, which chooses between zero and real mass by it.
  b.kinematic = kinematic;
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags();
  int group;
  if (kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    ApplyMassProps(b);
    body.forceActivationState(DISABLE_DEACTIVATION);
    group = kKinematic;
  } else {
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    ApplyMassProps(b);
    // The plain setter does not leave DISABLE_DEACTIVATION, so the state is forced.
    body.forceActivationState(b.neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.activate(true);
    group = kDynamic;
  }
  // The body starts from rest after a switch in either direction.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  body.setInterpolationWorldTransform(body.getWorldTransform());
  // New pairs follow the new group; pairs already found are kept, so triggers the body is in
  // do not see it leave and come back.
  if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = MaskOf(group);
  }
}

void PhysicsWorld::SetNeverSleep(BodyProxy& b) {
  b.neverSleep = true;
  b.body->forceActivationState(DISABLE_DEACTIVATION);
}

// Takes the scene object's pose, not the centre of mass, and adds the offset for the new rotation.
// Without stopMotion the velocities are kept, which is how SyncBodyIn follows a scene edit.
void PhysicsWorld::Teleport(BodyProxy& b, Vec3 position, Quat rotation, bool stopMotion) {
  btRigidBody& body = *b.body;
  btTransform t = ToBt(position + ComOffset(*b.rb, rotation), rotation);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  if (stopMotion) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
  }
  body.activate(true);
  // Refreshes the bounds at once, so a ray cast before the next step can find the body at its new
  // place.
  world_->updateSingleAabb(&body);
  // The stamp comes from the scene object, so a caller that also moves the object must do that
  // first, or the next SyncBodyIn teleports the body again.
  b.poseStamp = PoseStamp(b.rb->object());
  SyncTriggersOf(b);
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& rb) {
  return EngineAccess::Proxy(rb) ? EngineAccess::Proxy(rb)->body.get() : nullptr;
}

// The index matters only for a body's compound; one outside the list, such as -1, gives the first
// child.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
  if (!obj || !obj->getUserPointer()) return nullptr;
  if (obj->getUserIndex() == static_cast<int>(ProxyKind::Collider))
    return static_cast<ColliderProxy*>(obj->getUserPointer())->collider;
  auto* b = static_cast<BodyProxy*>(obj->getUserPointer());
  if (b->shapes.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(b->shapes.size()))
    return b->shapes[childIndex]->collider;
  return b->shapes.front()->collider;
}

Rigidbody* PhysicsWorld::RigidbodyOf(const btCollisionObject* obj) {
  if (!obj || !obj->getUserPointer()) return nullptr;
  if (obj->getUserIndex() == static_cast<int>(ProxyKind::Body))
    return static_cast<BodyProxy*>(obj->getUserPointer())->rb;
  auto* p = static_cast<ColliderProxy*>(obj->getUserPointer());
  // Scenery gives null, while a riding trigger gives the body that carries it.
  return p->body ? p->body->rb : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::PhysicsStep(float dt) {
  // Scene changes go in first, so attachments act on current poses.
  SyncBeforeStep();
  for (PhysicsAttachment* a : attachments_) a->BeforeStep(*this, dt);
  // No substeps and no interpolation: exactly one Bullet step of dt.
  world_->stepSimulation(dt, 0, dt);
  if (steps_ == rebalanceAt_) {
    // Scenery joins in long runs along a road, and Bullet's trees take each piece in turn,
    // next to the last: they grow into chains that every ray and every moving body walks.
    // Rebuilt once the newcomers have settled into the static tree.
    broadphase_->m_sets[0].optimizeTopDown(kBottomUpLeaves);
    broadphase_->m_sets[1].optimizeTopDown(kBottomUpLeaves);
  }
  // Scene poses are written before AfterStep, so attachments see this step's result there.
  for (auto& b : bodies_) SyncBodyOut(*b);
  for (PhysicsAttachment* a : attachments_) a->AfterStep(*this, dt);
  contacts_.Collect(*dispatcher_);
  ++steps_;
}

void PhysicsWorld::DeliverContacts() { contacts_.Deliver(); }

void PhysicsWorld::SyncBeforeStep() {
  for (auto& b : bodies_) SyncBodyIn(*b);
  SyncStaticPoses();
  // Comes last, because the triggers follow body poses that the first loop may have changed.
  for (auto& b : bodies_) SyncTriggersOf(*b);
}

void PhysicsWorld::SyncStaticPoses() {
  // Riding triggers have an object too, but SyncTriggersOf places those.
  for (auto& p : colliders_)
    if (p->object && !p->body) SyncStaticIn(*p);
}

void PhysicsWorld::SyncBodyIn(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb.isKinematic != b.kinematic) SetKinematic(b, rb.isKinematic);
  float mass = std::max(rb.mass, 1e-3f);
  if (mass != b.mass) {
    b.mass = mass;
    // A kinematic body has zero mass in Bullet, so the new value only waits in b.mass until the
    // body turns dynamic.
    if (!b.kinematic) RebuildBodyShape(b);
  }
  body.setDamping(rb.drag, rb.angularDrag);
  unsigned stamp = PoseStamp(rb.object());
  if (b.kinematic) {
    // Only the world transform: Bullet derives the kinematic velocity from the previous one.
    if (stamp != b.poseStamp) {
      body.setWorldTransform(BodyFrame(rb));
      b.poseStamp = stamp;
    }
  } else if (stamp != b.poseStamp) {
    // The object was moved by something other than physics, so the body jumps there and keeps its
    // velocity.
    const Transform& t = rb.object().transform();
    Teleport(b, t.position(), t.rotation(), false);
  }
}

void PhysicsWorld::SyncStaticIn(ColliderProxy& p) {
  unsigned stamp = PoseStamp(p.collider->object());
  if (stamp == p.poseStamp) return;
  p.object->setWorldTransform(ColliderFrame(*p.collider));
  // The world does not refresh the bounds of sleeping objects by itself, so moved scenery needs
  // this for rays and bodies to find it.
  world_->updateSingleAabb(p.object.get());
  for (ColliderProxy::Piece& piece : p.pieces) {
    piece.object->setWorldTransform(p.object->getWorldTransform());
    world_->updateSingleAabb(piece.object.get());
  }
  p.poseStamp = stamp;
}

void PhysicsWorld::SyncTriggersOf(BodyProxy& b) {
  for (ColliderProxy* t : b.triggers) t->object->setWorldTransform(b.body->getWorldTransform() * t->local);
}

void PhysicsWorld::SyncBodyOut(BodyProxy& b) {
  // A kinematic body takes its pose from the scene, and a sleeping one has not moved.
  if (b.kinematic || !b.body->isActive()) return;
  const btTransform& t = b.body->getWorldTransform();
  Quat q = FromBt(t.getRotation());
  Vec3 p = FromBt(t.getOrigin()) - ComOffset(*b.rb, q);
  b.rb->object().transform().SetPositionAndRotation(p, q);
  // Writing the pose changed its version; with the old stamp, the next SyncBodyIn would take the
  // result for a scene edit and teleport the body.
  b.poseStamp = PoseStamp(b.rb->object());
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
  Vec3 d = Normalize(direction);
  // Written as a negation so that NaN is refused along with zero and negative distances.
  if (Length(d) == 0 || !(maxDistance > 0)) return false;
  // Brings moved scenery up to date for queries between steps; bodies stay where Bullet last had
  // them.
  SyncStaticPoses();
  RayHitInfo r;
  auto accept = [hitTriggers](const btCollisionObject& o) { return hitTriggers || o.hasContactResponse(); };
  if (!CastRay(*world_, ToBt(origin), ToBt(origin + d * maxDistance), accept, r)) return false;
  hit.point = FromBt(r.point);
  hit.normal = FromBt(r.normal);
  // The fraction is the share of the full ray: 0.25 of a maxDistance of 40 gives 10.
  hit.distance = r.fraction * maxDistance;
  hit.collider = ColliderOf(r.object, r.childIndex);
  hit.rigidbody = RigidbodyOf(r.object);
  // An object that leads to no collider counts as a miss, although hit has been written by then.
  return hit.collider != nullptr;
}

}  // namespace sr
