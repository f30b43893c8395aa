#pragma once
// Engine side of a VehicleController: a btRaycastVehicle on the car's body, fed with the
// controller's inputs and tuning before each step, posing the wheel visuals after it.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsAttachment.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sr {

class SceneObject;
class VehicleController;
class PhysicsWorld;

struct VehicleBinding : PhysicsAttachment {
  explicit VehicleBinding(VehicleController& c);
  ~VehicleBinding() override;

  void Join(PhysicsWorld& w);
  void Leave();
  void ResetSuspension();
  int wheelsOnGround() const;

  void BeforeStep(PhysicsWorld& w, float dt) override;
  void AfterStep(PhysicsWorld& w, float dt) override;
  void BodyLeaving(btRigidBody& body) override;
  void WorldClosing() override;

  VehicleController& car;
  PhysicsWorld* world = nullptr;
  float wheelbase = 0;

 private:
  struct Wheel {
    Vec3 centre;             // at rest, car-local
    Ref<SceneObject> visual;
    Quat visualRotation;     // the visual's rotation relative to the car when bound
    float spin = 0;          // radians
    float grip = 1, drag = 0;  // of the surface under it, from the last step's ray
    float roadHint = -1;       // where along the road it was, for the next look-up
  };
  struct Action;
  struct Raycaster;

  bool Bind();
  void Unbind();
  void ResolveWheels();
  void ApplyTuning();
  void ApplyInputs(float dt);
  float WheelAngle() const;
  void ApplyAero();
  btVector3 GroundUp() const;
  void KeepUpright(float dt);
  void LimitYaw(float dt);
  void HoldOnSlope();
  void ReadSurfaces();
  void ApplySurfaceDrag();
  void ScrubOnWalls(float dt);
  bool WallNormal(btVector3& normal) const;
  void PoseWheels(float dt);
  bool Driven(int wheel) const;

  btRigidBody* chassis_ = nullptr;
  std::unique_ptr<Raycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::unique_ptr<Action> action_;
  std::vector<Wheel> wheels_;
  Vec3 com_;
  btVector3 velocityBefore_{0, 0, 0};  // at the start of the step, before any contact
  bool onWall_ = false;
};

}  // namespace sr
