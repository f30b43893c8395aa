#pragma once
// Scene changes, look-ups across the active scene, copies of templates and removal.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Template.h"

namespace sr {

class SceneObject;
class Component;

// A background scene load. progress() reaches 0.9 when the scene's data is loaded; the runtime
// then activates the scene on its own, which replaces the current one.
class AsyncSceneLoad {
 public:
  float progress() const { return progress_.load(std::memory_order_relaxed); }
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  int buildIndex() const { return buildIndex_; }

 private:
  // Made and advanced by the runtime only, through EngineAccess.
  friend struct EngineAccess;
  explicit AsyncSceneLoad(int index) : buildIndex_(index) {}
  void SetProgress(float p) { progress_.store(p, std::memory_order_relaxed); }
  void SetDone() { done_.store(true, std::memory_order_release); }

  int buildIndex_;
  std::atomic<float> progress_{0.f};
  std::atomic<bool> done_{false};
};

class EngineHost;

class Scenes {
 public:
  // Direct changes: applied at the start of the next frame; the old scene is destroyed whole.
  static void Load(int buildIndex);
  static void Load(std::string_view name);
  static std::shared_ptr<AsyncSceneLoad> LoadAsync(int buildIndex);
  // A hint that the player is likely to open this scene next: its file is read and parsed in
  // the background, and a later Load or LoadAsync of it starts from that. Changes nothing else;
  // the next scene change forgets it.
  static void Prepare(int buildIndex);

  static int activeIndex();
  static std::string activeName();
  static int count();
  static int IndexOf(std::string_view name);  // -1 when not in the build

  // "GameManager" finds a root or any object of that name; "DriveCanvas/RewardPanel" a path.
  static SceneObject* Find(std::string_view nameOrPath);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
  template <class T> static T* FindComponent();
  template <class T> static std::vector<T*> FindComponents();

  // A copy named after the template plus "(Clone)", created and enabled at once.
  static SceneObject* Instantiate(const Template& t, Vec3 position, Quat rotation,
                                  SceneObject* parent = nullptr);
  // The object's root and everything under it outlive scene changes: they move into each new
  // scene as it is created, after its own objects, with their state, calls and sequences.
  static void KeepOnSceneChange(SceneObject* object);
  // Removal happens at the end of the frame.
  static void Destroy(SceneObject* object);
  static void Destroy(Component* component);

  static std::vector<SceneObject*> Roots();
};

}  // namespace sr

#include "platform/SceneObject.h"

namespace sr {
template <class T> T* Scenes::FindComponent() {
  for (SceneObject* r : Roots())
    if (T* t = r->GetComponentInChildren<T>()) return t;
  return nullptr;
}
template <class T> std::vector<T*> Scenes::FindComponents() {
  std::vector<T*> out;
  for (SceneObject* r : Roots())
    for (T* t : r->GetComponentsInChildren<T>()) out.push_back(t);
  return out;
}
}  // namespace sr
