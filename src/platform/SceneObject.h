#pragma once
// A node of the loaded scene: name, tag, active flag, transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"
#include "platform/TypeName.h"

namespace sr {

class Scene;

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object and its subtree; components get created, enabled or disabled.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  SceneObject* root();
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return children_[i].get(); }
  // A descendant by relative path: "RewardPanel" or "Panel/Label".
  SceneObject* Find(std::string_view path) const;
  std::string path() const;
  // Moves this object under parent (null: a root of its scene), keeping its world pose.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  Scene* scene() const { return scene_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T> T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Depth first, this object included; inactive objects are searched when includeInactive.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  Component* GetComponentByTypeName(std::string_view typeName) const;

  // Adds a component of a registered type (or any Component type T) and runs its lifecycle as
  // if it had been in the scene file.
  template <class T> T* AddComponent() {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    raw->Attach(*this, &ComponentTypeName<T>(), HooksOf<T>());
    AdoptComponent(std::move(owned), true);
    return raw;
  }

  // Places a new object under this one. Its components wake when the runtime next wakes the tree.
  SceneObject* AddChild(std::unique_ptr<SceneObject> child);
  bool destroyRequested() const { return destroyRequested_; }

 private:
  // The runtime and the loader reach what follows through EngineAccess.
  friend struct EngineAccess;
  Component* AdoptComponent(std::unique_ptr<Component> c, bool runLifecycle);
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
  void SetActiveFlagOnly(bool active) { activeSelf_ = active; }
  void RefreshActiveInHierarchy(bool notify);
  void MarkDestroyRequested() { destroyRequested_ = true; }
  // Removes the component now; only the runtime calls this, at the end of a frame.
  void RemoveComponentNow(Component* c);

  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once placed in a scene with active parents
  bool destroyRequested_ = false;
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sr

namespace sr {
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}
}  // namespace sr
