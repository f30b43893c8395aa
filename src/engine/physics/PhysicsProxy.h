#pragma once
// Engine-side state of colliders and bodies in a PhysicsWorld. A collider is either a child of
// its body's compound shape or owns a collision object (static scenery, and every trigger: a
// trigger under a body follows the body's pose).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace sr {

class Collider;
class Rigidbody;
class PhysicsWorld;
struct BodyProxy;

// What a btCollisionObject's user pointer leads to.
enum class ProxyKind : int { Collider = 1, Body = 2 };

struct ColliderProxy {
  PhysicsWorld* world = nullptr;
  Collider* collider = nullptr;
  uint64_t seq = 0;  // join order: stable ordering and pair identity
  // Declared in dependency order, so each is destroyed before what it points into.
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btStridingMeshInterface> mesh;  // triangle storage of a mesh shape
  std::unique_ptr<btCollisionShape> shape;

  BodyProxy* body = nullptr;   // the body it moves with
  int childIndex = -1;         // position in the body's compound, -1 for a trigger
  btTransform local;           // pose relative to the body's frame
  std::unique_ptr<btCollisionObject> object;  // own object: static or trigger
  // A large static mesh is cut into runs of triangles, each with its own tree and object (the
  // first run is mesh, shape and object above): one tree over every triangle of a long road
  // costs more than linear time to build. Every piece leads back to this proxy.
  struct Piece {
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
  };
  std::vector<Piece> pieces;
  unsigned poseStamp = 0;
  bool trigger = false;
};

struct BodyProxy {
  PhysicsWorld* world = nullptr;
  Rigidbody* rb = nullptr;
  uint64_t seq = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> shapes;    // compound children, in order
  std::vector<ColliderProxy*> triggers;  // triggers riding on the body
  bool kinematic = false;
  bool neverSleep = false;  // cars: a parked car must still feel its brakes and triggers
  float mass = 1;
  unsigned poseStamp = 0;
};

}  // namespace sr
