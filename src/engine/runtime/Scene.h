#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace sr {

class Canvas;

// One object of the scene that carries a Canvas, in the order a depth-first walk meets it.
struct CanvasEntry {
  SceneObject* object = nullptr;
  Canvas* canvas = nullptr;  // the object's first Canvas
  int outer = -1;            // index of the nearest enclosing canvas object, -1 for none
};

// The objects of one loaded scene. Owned by the runtime; replaced whole on a scene change.
class Scene {
 public:
  Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
  ~Scene();
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  SceneObject* AddRoot(std::unique_ptr<SceneObject> obj);
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* obj);
  // A path from a root: "DriveCanvas/RewardPanel". A bare name also matches any object with
  // that name, depth first, as look-ups by name do.
  SceneObject* FindPath(std::string_view path) const;
  SceneObject* FindByName(std::string_view name) const;
  void Clear() {
    roots_.clear();
    MarkStructureChanged();
  }

  // Every canvas object of the scene, shown or not. The UI lays out each frame from this
  // instead of walking every object; it is collected again after objects or components were
  // added, removed or moved.
  const std::vector<CanvasEntry>& canvasIndex();
  void MarkStructureChanged() { canvasIndexStale_ = true; }

 private:
  int buildIndex_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<CanvasEntry> canvasIndex_;
  bool canvasIndexStale_ = true;
};

}  // namespace sr
