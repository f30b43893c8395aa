#pragma once
// The one door to the engine-only members of platform/ types. Platform headers declare this
// struct a friend and keep those members private, so game code (which never includes engine/)
// cannot reach them; the runtime, the loader, the physics and UI systems and the tests can.
#include <memory>
#include <string>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/Rigidbody.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace sr {

struct EngineAccess {
  // Components
  static Component::RuntimeState& State(Component& c) { return c.rt_; }
  static const Component::RuntimeState& State(const Component& c) { return c.rt_; }
  static void Attach(Component& c, SceneObject& owner, const std::string* typeName, ComponentHooks hooks) {
    c.Attach(owner, typeName, hooks);
  }
  // A new T on o, attached but not woken: the caller (the loader, a test) runs the lifecycle.
  template <class T> static T* AttachUnwoken(SceneObject& o) {
    auto c = std::make_unique<T>();
    c->Attach(o, &ComponentTypeName<T>(), HooksOf<T>());
    return static_cast<T*>(o.AdoptComponent(std::move(c), false));
  }

  // Scene objects
  static Component* Adopt(SceneObject& o, std::unique_ptr<Component> c, bool runLifecycle) {
    return o.AdoptComponent(std::move(c), runLifecycle);
  }
  static void SetScene(SceneObject& o, Scene* scene) { o.SetSceneRecursive(scene); }
  static std::unique_ptr<SceneObject> DetachChild(SceneObject& parent, SceneObject* child) {
    return parent.DetachChild(child);
  }
  // Sets the flag alone, before the object is in a scene: no lifecycle runs.
  static void SetActiveFlagOnly(SceneObject& o, bool active) { o.SetActiveFlagOnly(active); }
  static void MarkDestroyRequested(SceneObject& o) { o.MarkDestroyRequested(); }
  static void RemoveComponentNow(SceneObject& o, Component* c) { o.RemoveComponentNow(c); }

  // Time
  static Time::State& TimeState() { return Time::s(); }
  static void ResetTime() { Time::s() = Time::State{}; }

  // Scene loads
  static std::shared_ptr<AsyncSceneLoad> NewSceneLoad(int buildIndex) {
    return std::shared_ptr<AsyncSceneLoad>(new AsyncSceneLoad(buildIndex));
  }
  static void SetProgress(AsyncSceneLoad& op, float p) { op.SetProgress(p); }
  static void SetDone(AsyncSceneLoad& op) { op.SetDone(); }

  // UI
  static void SetPointerPosition(Button& b, Vec2 p) { b.pointerPosition_ = p; }

  // Physics
  static ColliderProxy* Proxy(const Collider& c) { return c.proxy_; }
  static void SetProxy(Collider& c, ColliderProxy* p) { c.proxy_ = p; }
  static BodyProxy* Proxy(const Rigidbody& rb) { return rb.proxy_; }
  static void SetProxy(Rigidbody& rb, BodyProxy* p) { rb.proxy_ = p; }
};

}  // namespace sr
