/*
 * Keeps the root objects of one scene, finds objects by walking their trees, and hands out a list
 * of canvas objects that is built on demand. Adding or detaching a root marks that list stale, and
 * the next request for it walks every tree again. Ownership moves in with an added root and out to
 * the caller with a detached one.
 */
#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Scene.h"

#include "platform/UI.h"

namespace sr {

Scene::~Scene() = default;

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> obj) {
  SceneObject* raw = obj.get();
  EngineAccess::SetScene(*raw, this);
  roots_.push_back(std::move(obj));
  MarkStructureChanged();
  return raw;
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* obj) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == obj) {
      auto out = std::move(*it);
      roots_.erase(it);
      // A detached tree outlives this scene when it is carried into the next one: it must not
      // keep pointing here.
      EngineAccess::SetScene(*out, nullptr);
      MarkStructureChanged();
      return out;
    }
  }
  return nullptr;
}

static SceneObject* FindDepthFirst(const SceneObject& o, std::string_view name) {
  for (auto& c : o.children()) {
    if (c->name() == name) return c.get();
    if (auto* f = FindDepthFirst(*c, name)) return f;
  }
  return nullptr;
}

// Every root is compared before any tree is entered, so a root wins over a deeper object of the
// same name under an earlier root.
SceneObject* Scene::FindByName(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name() == name) return r.get();
  for (auto& r : roots_)
    if (auto* f = FindDepthFirst(*r, name)) return f;
  return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) return FindByName(path);
  std::string_view head = path.substr(0, slash), rest = path.substr(slash + 1);
  // Roots may share a name: if the rest of the path is missing under one, the next root with that
  // name is tried.
  for (auto& r : roots_)
    if (r->name() == head)
      if (auto* f = r->Find(rest)) return f;
  return nullptr;
}

}  // namespace sr

namespace sr {

// Since outer is a by-value copy, siblings don't affect each other: a canvas stored at 0 with two
// canvas children at 1 and 2 gives both children outer 0.
static void IndexCanvases(SceneObject& o, int outer, std::vector<CanvasEntry>& out) {
  if (Canvas* c = o.GetComponent<Canvas>()) {
    out.push_back({&o, c, outer});
    outer = static_cast<int>(out.size() - 1);
  }
  for (auto& ch : o.children()) IndexCanvases(*ch, outer, out);
}

const std::vector<CanvasEntry>& Scene::canvasIndex() {
  if (canvasIndexStale_) {
    canvasIndex_.clear();
    for (auto& r : roots_) IndexCanvases(*r, -1, canvasIndex_);
    canvasIndexStale_ = false;
  }
  return canvasIndex_;
}

}  // namespace sr
