/*
 * Forwards the game's static scene calls to the runtime that is currently running frames. Loading,
 * destroying and instantiating are passed on as requests, while look-ups read the active scene
 * directly. Each call copes with there being no runtime: actions do nothing, and queries give
 * null, an empty result, zero or -1.
 */
#include "platform/Scenes.h"

#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "platform/Log.h"

namespace sr {

namespace {
Runtime* Rt() { return Runtime::Current(); }

// Walks parents before children and adds matches to out. An inactive object hides its whole
// subtree. With firstOnly the walk ends at the first match, which relies on out being empty at the
// start.
void CollectTagged(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out, bool firstOnly) {
  if (!o.activeInHierarchy()) return;  // look-ups by tag see active objects only
  if (o.tag() == tag) {
    out.push_back(&o);
    if (firstOnly) return;
  }
  for (auto& c : o.children()) {
    CollectTagged(*c, tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace

void Scenes::Load(int buildIndex) {
  if (Runtime* rt = Rt()) rt->RequestScene(buildIndex);
}

void Scenes::Load(std::string_view name) {
  Runtime* rt = Rt();
  if (!rt) return;
  int index = rt->IndexOf(name);
  // An unknown name is only logged, and the current scene carries on.
  if (index < 0) {
    Log::Write("no scene named " + std::string(name));
    return;
  }
  rt->RequestScene(index);
}

std::shared_ptr<AsyncSceneLoad> Scenes::LoadAsync(int buildIndex) {
  Runtime* rt = Rt();
  // With no runtime to queue the load, the caller still gets its handle from EngineAccess.
  if (!rt) return EngineAccess::NewSceneLoad(buildIndex);
  return rt->RequestSceneAsync(buildIndex);
}

void Scenes::Prepare(int buildIndex) {
  if (Runtime* rt = Rt()) rt->PrepareScene(buildIndex);
}

// Gives -1 both without a runtime and before a scene is open, so callers can't tell the two apart.
int Scenes::activeIndex() {
  Runtime* rt = Rt();
  return rt && rt->activeScene() ? rt->activeScene()->buildIndex() : -1;
}

std::string Scenes::activeName() {
  Runtime* rt = Rt();
  return rt && rt->activeScene() ? rt->activeScene()->name() : std::string();
}

int Scenes::count() {
  Runtime* rt = Rt();
  return rt ? static_cast<int>(rt->buildList().size()) : 0;
}

int Scenes::IndexOf(std::string_view name) {
  Runtime* rt = Rt();
  return rt ? rt->IndexOf(name) : -1;
}

SceneObject* Scenes::Find(std::string_view nameOrPath) {
  Runtime* rt = Rt();
  if (!rt || !rt->activeScene()) return nullptr;
  SceneObject* o = rt->activeScene()->FindPath(nameOrPath);
  // An object already marked for destruction counts as gone, even while it is still in the tree.
  return o && !o->destroyRequested() ? o : nullptr;
}

SceneObject* Scenes::FindWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  // Roots are searched in scene order, so the match under the earliest root wins.
  for (SceneObject* r : Roots()) {
    CollectTagged(*r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<SceneObject*> Scenes::FindAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (SceneObject* r : Roots()) CollectTagged(*r, tag, out, false);
  return out;
}

void Scenes::KeepOnSceneChange(SceneObject* object) {
  if (Runtime* rt = Rt(); rt && object) rt->KeepOnSceneChange(*object);
}

SceneObject* Scenes::Instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
  Runtime* rt = Rt();
  return rt ? rt->Instantiate(t, position, rotation, parent) : nullptr;
}

void Scenes::Destroy(SceneObject* object) {
  if (Runtime* rt = Rt(); rt && object) rt->RequestDestroy(*object);
}

void Scenes::Destroy(Component* component) {
  if (Runtime* rt = Rt(); rt && component) rt->RequestDestroy(*component);
}

// Returns a copy of the list, so callers may add or detach roots while looping over it. The
// pointers don't own anything and dangle once their object is destroyed.
std::vector<SceneObject*> Scenes::Roots() {
  std::vector<SceneObject*> out;
  Runtime* rt = Rt();
  if (!rt || !rt->activeScene()) return out;
  for (auto& r : rt->activeScene()->roots()) out.push_back(r.get());
  return out;
}

}  // namespace sr
