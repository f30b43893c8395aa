// A small race scene built in code for the mechanics tests: the runtime with the physics world
// and a keyboard fed by the test, a flat road, and the player's car as the spawner names it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "log_lines.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/VehicleController.h"

namespace sr::test {

// Stands in for SDL: applies the key events a test queued, once per frame.
class TestKeyboard : public Subsystem {
 public:
  void PollInput() override {
    InputState::Get().BeginFrame(Time::unscaledDeltaTime());
    InputState::Get().ApplyQueued();
  }
  void Press(Key k) { Queue(InputEvent::Type::KeyDown, k); }
  void Release(Key k) { Queue(InputEvent::Type::KeyUp, k); }

 private:
  static void Queue(InputEvent::Type type, Key k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    InputState::Get().Queue(e);
  }
};

using testkit::LogLines;

class MechanicsScene : public ::testing::Test {
 protected:
  // Declared before the runtime so the bodies leave the world before it closes.
  PhysicsWorld physics;
  Runtime rt;
  TestKeyboard keyboard;
  Scene* scene = nullptr;

  void SetUp() override {
    ProgressStore::DeleteAll();
    Time::SetTimeScale(1);
    InputState::Get().Reset();
    rt.AddSubsystem(&physics);
    rt.AddSubsystem(&keyboard);
    scene = &rt.OpenEmptyScene("mechanics");
    startedAt_ = Time::timeExact();
  }
  void TearDown() override {
    InputState::Get().Reset();
    Time::SetTimeScale(1);
  }

  SceneObject* Root(const std::string& name, const std::string& tag = "Untagged", Vec3 at = {}) {
    auto o = std::make_unique<SceneObject>(name);
    o->SetTag(tag);
    o->transform().SetPosition(at);
    return scene->AddRoot(std::move(o));
  }
  SceneObject* Child(SceneObject* parent, const std::string& name, const std::string& tag = "Untagged") {
    auto o = std::make_unique<SceneObject>(name);
    o->SetTag(tag);
    return parent->AddChild(std::move(o));
  }
  // Attached without its lifecycle, so fields can be set first; Wake() then creates them all.
  template <class T> T* Prepare(SceneObject* o) {
    return EngineAccess::AttachUnwoken<T>(*o);
  }
  void Wake(SceneObject* o) { rt.WakeTree(*o); }

  SceneObject* Road() {
    SceneObject* road = Root("Road", "Untagged", {0, -0.5f, 0});
    Box(road, {400, 1, 400});
    return road;
  }
  // A raycast car on its default wheels, resting on the road once it has settled.
  VehicleController* Car(const std::string& name = "car1(Clone)", const std::string& tag = "Player",
                         Vec3 at = {0, 0.7f, 0}) {
    SceneObject* o = Root(name, tag, at);
    Prepare<Rigidbody>(o)->mass = 1000;
    Prepare<BoxCollider>(o)->size = {1.8f, 0.6f, 4};
    auto* car = Prepare<VehicleController>(o);
    Wake(o);
    return car;
  }

  BoxCollider* Box(SceneObject* o, Vec3 size, bool trigger = false) {
    auto* c = Prepare<BoxCollider>(o);
    c->size = size;
    c->isTrigger = trigger;
    Wake(o);
    return c;
  }
  // A template with nothing in it but its name, enough to see where a copy lands.
  static Template EmptyTemplate(const std::string& name) {
    auto d = std::make_shared<ObjectDesc>();
    d->name = name;
    return Template(name, d);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Runs frames until the scene has run t seconds of game time.
  void Until(double t) {
    while (Time::timeExact() - startedAt_ < t - 1e-9) rt.Frame(1.0 / 60);
  }
  // Runs frames until n more physics steps have been taken.
  void Steps(long long n) {
    long long until = physics.stepCount() + n;
    while (physics.stepCount() < until) rt.Frame(0.02);
  }

 private:
  double startedAt_ = 0;
};

}  // namespace sr::test
