#pragma once
// The physics service: a Bullet world stepped once per runtime fixed step, with colliders and
// bodies joining and leaving as their components are enabled and disabled. Contacts found in a
// step are queued and delivered after it, once per pair.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/runtime/Subsystem.h"
#include "platform/Physics.h"

namespace sr {

class PhysicsAttachment;

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  // The world components join; the most recently created one still alive.
  static PhysicsWorld* Current();

  void PhysicsStep(float dt) override;
  void DeliverContacts() override;
  void BeforeSceneUnload() override;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  // rehome: colliders that stay active become scenery; off while objects are being freed.
  void RemoveBody(Rigidbody& rb, bool rehome = true);
  void AddAttachment(PhysicsAttachment& a);
  void RemoveAttachment(PhysicsAttachment& a);

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers);
  void SetGravity(Vec3 g);
  Vec3 gravity() const;

  // Body operations for Rigidbody's methods.
  void SetKinematic(BodyProxy& b, bool kinematic);
  void SetNeverSleep(BodyProxy& b);
  void Teleport(BodyProxy& b, Vec3 position, Quat rotation, bool stopMotion);

  btDiscreteDynamicsWorld& dynamics() { return *world_; }
  static btRigidBody* BulletBody(const Rigidbody& rb);
  // The collider a contact or ray names on obj; childIndex picks among a body's shapes.
  static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
  static Rigidbody* RigidbodyOf(const btCollisionObject* obj);

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  long long stepCount() const { return steps_; }

 private:
  // Collision groups. A static collider never meets another static one or a kinematic body.
  enum Group : int { kDynamic = 1, kStatic = 2, kKinematic = 4, kStaticTrigger = 8, kBodyTrigger = 16 };
  static int MaskOf(int group);

  ColliderProxy* NewColliderProxy(Collider& c);
  void JoinAsOwnObject(ColliderProxy& p, Rigidbody* rb);
  void JoinBody(ColliderProxy& p, BodyProxy& b);
  void LeaveBody(ColliderProxy& p);
  void RemoveOwnObject(ColliderProxy& p);
  void AdoptColliders(BodyProxy& b);
  void RebuildBodyShape(BodyProxy& b);
  void ApplyMassProps(BodyProxy& b);
  void AddBodyToWorld(BodyProxy& b);
  void DestroyColliderProxy(ColliderProxy* p);

  void SyncBeforeStep();
  void SyncBodyIn(BodyProxy& b);
  void SyncStaticIn(ColliderProxy& p);
  void SyncTriggersOf(BodyProxy& b);
  void SyncBodyOut(BodyProxy& b);
  void SyncStaticPoses();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // join order
  std::vector<std::unique_ptr<BodyProxy>> bodies_;         // join order
  std::vector<PhysicsAttachment*> attachments_;
  ContactTracker contacts_;
  uint64_t nextSeq_ = 1;
  long long steps_ = 0;
  long long rebalanceAt_ = -1;  // the step after which the broadphase trees are rebuilt
  PhysicsWorld* previous_ = nullptr;
};

}  // namespace sr
