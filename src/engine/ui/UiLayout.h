#pragma once
// The UI of the active scene flattened for one frame: every visible UI object with its laid-out
// rectangle and widgets, in drawing order (canvases by sort order, then depth first, later
// siblings on top). Hit-testing walks it backwards, so the topmost widget gets the pointer.
#include <memory>
#include <vector>

#include "engine/runtime/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

struct UiNode {
  SceneObject* object = nullptr;
  int parent = -1;  // index of the enclosing node; -1 for a canvas root
  int canvas = 0;   // index into UiLayout::canvases()
  Vec2 min, max;    // canvas pixels
  RectTransform* rect = nullptr;
  Image* image = nullptr;
  TextLabel* label = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  InputField* input = nullptr;
  ProgressBar* bar = nullptr;
  PortraitRect* portrait = nullptr;
  // Canvas pixels per reference pixel of this node's sizes (offsets, fonts, corners): below 1
  // where the screen left by a banner is smaller than the reference canvas.
  float scale = 1;

  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool blocksPointer() const { return button || slider || input || (image && image->raycastTarget); }
  Component* widget() const {
    if (button) return button;
    if (slider) return slider;
    if (input) return input;
    return nullptr;
  }
};

class UiLayout {
 public:
  // Lays out every shown Canvas of the scene (none without one) on a canvas of the given size
  // (canvas pixels).
  void Build(Scene* scene, Vec2 canvasSize);

  const std::vector<UiNode>& nodes() const { return nodes_; }
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  Vec2 canvasSize() const { return size_; }

  // The lowest canvas that input may reach: the topmost modal canvas, else 0.
  int inputFloor() const { return modal_ < 0 ? 0 : modal_; }
  bool modal() const { return modal_ >= 0; }
  bool TakesInput(const UiNode& n) const { return n.canvas >= inputFloor(); }

  // Topmost node at p that takes pointers, or -1.
  int HitTest(Vec2 p) const;
  // The node's own widget or the nearest enclosing one (a label or icon inside a button
  // passes the press on to it); -1 when the hit lands on a plain panel.
  int WidgetFor(int node) const;
  int IndexOf(const SceneObject* object) const;

 private:
  void CollectCanvases(Scene& scene, std::vector<const CanvasEntry*>& out);
  void Add(SceneObject& o, int parent, int canvas, Vec2 pmin, Vec2 pmax, float scale);
  bool portrait_ = false;

  std::vector<UiNode> nodes_;
  std::vector<Canvas*> canvases_;
  std::vector<char> shown_;  // per canvas index entry, kept to spare an allocation a frame
  Vec2 size_;
  int modal_ = -1;
};

}  // namespace sr
