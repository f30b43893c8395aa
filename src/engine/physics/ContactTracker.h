#pragma once
// Turns Bullet's contact manifolds into enter and exit events: each step lists the touching
// collider pairs, compares them with the previous step's and queues what changed. Delivery is
// separate, so no game code ever runs inside Bullet.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

class btCollisionDispatcher;
class btPersistentManifold;

namespace sr {

class Collider;
struct ColliderProxy;

class ContactTracker {
 public:
  void Collect(btCollisionDispatcher& dispatcher);
  void Deliver();
  // Pending events and remembered pairs are dropped (scene teardown).
  void Clear();
  size_t pendingCount() const { return events_.size(); }

 private:
  struct Touch {
    uint64_t seqA = 0, seqB = 0;  // seqA < seqB
    bool trigger = false;
    Ref<Collider> a, b;
    Vec3 point, normal;           // normal from b towards a
    Vec3 relativeVelocity;        // a's velocity minus b's
  };
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  struct Event {
    Kind kind;
    Touch touch;
  };

  void ScanManifold(const btPersistentManifold& m);
  void AddTouch(ColliderProxy* a, ColliderProxy* b, Vec3 point, Vec3 normalOnB, Vec3 relVel);
  static bool StillJoined(const Ref<Collider>& c, uint64_t seq);
  static void DeliverTrigger(Collider& self, Collider& other, bool enter);
  static void DeliverCollision(Collider& self, Collider& other, Vec3 point, Vec3 normal, Vec3 relVel,
                               bool enter);

  std::vector<Touch> previous_, current_;
  std::vector<Event> events_;
};

}  // namespace sr
