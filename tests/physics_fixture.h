#pragma once
// A runtime with a physics world and an empty scene, stepped one physics step per frame.
// Objects are made inactive so fields can be set before their components wake.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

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
    o->SetActiveFlagOnly(false);  // children wait with their root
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
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02);
  }
};

}  // namespace sr::testing
