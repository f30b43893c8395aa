/*
 * Implements the object tree: ownership of children and components, look-ups, moving objects
 * between parents, and the cached flag that says whether an object is active in its hierarchy.
 * Attaching first sets the parent, then passes the scene down the subtree and recomputes the flags
 * without callbacks. SetActive and SetParent then run the enable or disable callbacks for the
 * subtree, through the current runtime if there is one. Changes to children or components also
 * mark the scene's canvas list stale.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Scene.h"

namespace sr {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Children go first so nothing outlives the parent it points to.
SceneObject::~SceneObject() {
  children_.clear();
  components_.clear();
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Each path segment matches direct children only, and the first of that name is taken with no
// backtracking. An empty path gives this object, and "A/" gives the same result as "A".
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == head) { next = c.get(); break; }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

// Builds the path from the top down by recursion: a Wheel under Body under Car gives
// "Car/Body/Wheel".
std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* SceneObject::GetComponentByTypeName(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->typeName() == typeName) return c.get();
  return nullptr;
}

void SceneObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy(true);
}

// OnDisable for every component of the subtree that was told it is enabled.
static void NotifyDisabled(SceneObject& root) {
  for (Component* c : root.GetComponentsInChildren<Component>(true)) {
    auto& s = EngineAccess::State(*c);
    if (s.enableNotified) {
      // Cleared before the callback, so if OnDisable causes another disable pass, this component
      // is not told twice.
      s.enableNotified = false;
      c->OnDisable();
    }
  }
}

// An object is active when its own switch is on and its parent is active; one without a parent
// needs a scene instead. If the result is unchanged the walk stops here, because the flags below
// depend on this one and on switches that did not change.
void SceneObject::RefreshActiveInHierarchy(bool notify) {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
  bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  Runtime* rt = notify ? Runtime::Current() : nullptr;
  // Disable while the subtree still reads as active, as the components expect.
  if (!now && rt) NotifyDisabled(*this);
  activeInHierarchy_ = now;
  // Children stay silent because the notify and wake calls here, made on the top object, already
  // cover the subtree.
  for (auto& ch : children_) ch->RefreshActiveInHierarchy(false);
  if (now && rt) rt->WakeTree(*this);
}

// Both the scene being left and the one being entered must rebuild their canvas lists. The
// children first refresh against this object's old flag; the final refresh corrects them if that
// flag changes.
void SceneObject::SetSceneRecursive(Scene* scene) {
  if (scene_ && scene_ != scene) scene_->MarkStructureChanged();
  scene_ = scene;
  if (scene_) scene_->MarkStructureChanged();
  for (auto& c : children_) c->SetSceneRecursive(scene);
  RefreshActiveInHierarchy(false);
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject* raw = child.get();
  // Set before the scene is passed down, since the refresh of the active flag reads the parent.
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->SetSceneRecursive(scene_);
  return raw;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  auto out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  if (scene_) scene_->MarkStructureChanged();
  return out;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before detaching, because the world pose is worked out through the old parent.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  std::unique_ptr<SceneObject> self;
  if (parent_) self = parent_->DetachChild(this);
  else if (scene_) self = scene_->DetachRoot(this);
  if (!self) return;  // not owned by a scene: nothing to move
  bool wasActive = activeInHierarchy_;
  if (newParent) newParent->AddChild(std::move(self));
  else if (scene_) scene_->AddRoot(std::move(self));
  // Must follow the attach, so that the world values are converted into the new parent's space.
  // Local scale is left alone, so the size in the world can change.
  if (keepWorldPose) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
  }
  // AddChild recomputed the flags silently; run the lifecycle for the change.
  if (Runtime* rt = Runtime::Current(); rt && wasActive != activeInHierarchy_) {
    if (activeInHierarchy_) rt->WakeTree(*this);
    else NotifyDisabled(*this);
  }
}

Component* SceneObject::AdoptComponent(std::unique_ptr<Component> c, bool runLifecycle) {
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (scene_) scene_->MarkStructureChanged();
  // The wake pass covers the whole subtree but skips components already woken. With runLifecycle
  // false, waking is left to the caller.
  if (runLifecycle && activeInHierarchy_)
    if (Runtime* rt = Runtime::Current()) rt->WakeTree(*this);
  return raw;
}

// Destroys the component at once without calling OnDisable; the caller's pointer dangles
// afterwards.
void SceneObject::RemoveComponentNow(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  components_.erase(it);
  if (scene_) scene_->MarkStructureChanged();
}

}  // namespace sr
