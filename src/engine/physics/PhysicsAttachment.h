#pragma once
// Engine-side helpers that ride on a body and take part in every step (raycast cars).
class btRigidBody;

namespace sr {

class PhysicsWorld;

class PhysicsAttachment {
 public:
  virtual ~PhysicsAttachment() = default;
  virtual void BeforeStep(PhysicsWorld& world, float dt) = 0;  // bind, apply inputs
  virtual void AfterStep(PhysicsWorld& world, float dt) = 0;   // read results back
  // The body is about to be destroyed: drop every reference to it.
  virtual void BodyLeaving(btRigidBody& body) = 0;
  // The world is going away first: forget it.
  virtual void WorldClosing() = 0;
};

}  // namespace sr
