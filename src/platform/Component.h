#pragma once
// Base of every behaviour attached to a scene object. Per-frame, late and physics-step
// callbacks are plain member functions named Update, LateUpdate and FixedUpdate: the runtime
// ticks only types that define them (found at compile time), so idle components cost nothing.
#include <functional>
#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "platform/TimedSequence.h"

namespace sr {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Component;

// Tick entry points of a concrete component type; null where the type has no such callback.
struct ComponentHooks {
  void (*update)(Component*) = nullptr;
  void (*lateUpdate)(Component*) = nullptr;
  void (*fixedUpdate)(Component*) = nullptr;
};

template <class T>
constexpr ComponentHooks HooksOf() {
  ComponentHooks h;
  if constexpr (requires(T& t) { t.Update(); })
    h.update = [](Component* c) { static_cast<T*>(c)->Update(); };
  if constexpr (requires(T& t) { t.LateUpdate(); })
    h.lateUpdate = [](Component* c) { static_cast<T*>(c)->LateUpdate(); };
  if constexpr (requires(T& t) { t.FixedUpdate(); })
    h.fixedUpdate = [](Component* c) { static_cast<T*>(c)->FixedUpdate(); };
  return h;
}

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  const std::string& typeName() const { return *typeName_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle, in the order the runtime calls them.
  virtual void Awake() {}      // created: once, when its object is first active
  virtual void OnEnable() {}   // enabled and active
  virtual void Start() {}      // once, before its first frame
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}  // the app is closing; the store is written after it

  // Contacts, delivered after the physics step to every component of both objects involved.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}  // the pair no longer touches

  // Runs method once after delay seconds of game time. The name is for logs and cancelling.
  template <class T>
  void Invoke(std::string_view name, void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    ScheduleCall(name, delay, [self, method] { (self->*method)(); });
  }
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Takes ownership of a routine and runs its first step now.
  void StartSequence(TimedSequence sequence);
  void StopAllSequences();

  // The runtime's record of where this component is in its lifecycle.
  struct RuntimeState {
    ComponentHooks hooks;
    bool awoken = false, started = false, enableNotified = false, destroyRequested = false;
    bool ticksRegistered = false, removed = false;
  };

 protected:
  Component() = default;

 private:
  // The engine reaches what follows through EngineAccess; game code never sees it.
  friend struct EngineAccess;
  friend class SceneObject;
  void Attach(SceneObject& owner, const std::string* typeName, ComponentHooks hooks) {
    object_ = &owner;
    typeName_ = typeName;
    rt_.hooks = hooks;
  }
  void ScheduleCall(std::string_view name, float delay, std::function<void()> fn);

  SceneObject* object_ = nullptr;
  const std::string* typeName_ = nullptr;
  bool enabled_ = true;
  RuntimeState rt_;
};

}  // namespace sr
