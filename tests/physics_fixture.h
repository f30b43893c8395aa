#pragma once
// A runtime with a physics world and an empty scene, stepped one physics step per frame.
// Objects are made inactive so fields can be set before their components wake.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/VehicleController.h"

namespace sr::testing {

struct PhysicsFixture : ::testing::Test {
  PhysicsWorld physics;  // outlives the runtime: the scene's colliders leave it when freed
  Runtime rt;

  PhysicsFixture() {
    rt.AddSubsystem(&physics);
    rt.OpenEmptyScene("physics");
  }

  SceneObject* Make(const std::string& name, Vec3 position = {}, SceneObject* parent = nullptr) {
    auto o = std::make_unique<SceneObject>(name);
    o->transform().SetLocalPosition(position);
    if (parent) return parent->AddChild(std::move(o));
    EngineAccess::SetActiveFlagOnly(*o, false);  // children wait with their root
    return rt.activeScene()->AddRoot(std::move(o));
  }
  // A static box the size given, its top face at the object's position.y + size.y / 2.
  BoxCollider* StaticBox(const std::string& name, Vec3 position, Vec3 size, Quat rotation = {}) {
    SceneObject* o = Make(name, position);
    o->transform().SetLocalRotation(rotation);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    o->SetActive(true);
    return b;
  }
  // A 1200 kg car with its wheel visuals, root 0.6 m above the ground it is put on; tune runs
  // before it wakes.
  template <class Tune>
  VehicleController* Car(const std::string& name, Vec3 position, Tune tune, Quat rotation = {}) {
    SceneObject* car = Make(name, position);
    car->transform().SetLocalRotation(rotation);
    car->SetTag("Player");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->centerOfMass = {0, -0.3f, 0};
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      SceneObject* w = Make(names[i], {i % 2 ? 0.8f : -0.8f, -0.25f, i < 2 ? 1.35f : -1.35f}, car);
      w->transform().SetLocalEulerAngles({0, 0, 90});
      w->AddComponent<MeshRenderer>()->shape = "cylinder";
    }
    auto* vc = car->AddComponent<VehicleController>();
    tune(*vc);
    car->SetActive(true);
    return vc;
  }
  VehicleController* Car(const std::string& name, Vec3 position) {
    return Car(name, position, [](VehicleController&) {});
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02);
  }
};

}  // namespace sr::testing
