#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "platform/ScreenInsets.h"

namespace sr {
namespace {

template <class T> T* Enabled(const SceneObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

void UiLayout::Build(const std::vector<std::unique_ptr<SceneObject>>& roots, Vec2 canvasSize) {
  std::vector<SceneObject*> raw;
  raw.reserve(roots.size());
  for (auto& r : roots) raw.push_back(r.get());
  Build(raw, canvasSize);
}

void UiLayout::Build(const std::vector<SceneObject*>& roots, Vec2 canvasSize) {
  nodes_.clear();
  canvases_.clear();
  size_ = canvasSize;
  modal_ = -1;
  std::vector<SceneObject*> canvasObjects;
  for (SceneObject* r : roots)
    if (r) CollectCanvases(*r, canvasObjects);
  std::stable_sort(canvasObjects.begin(), canvasObjects.end(), [](SceneObject* a, SceneObject* b) {
    return a->GetComponent<Canvas>()->sortOrder < b->GetComponent<Canvas>()->sortOrder;
  });
  // Banners own their strips: every other canvas is laid out between them.
  const Vec2 insetMin{0, ScreenInsets::top()}, insetMax{canvasSize.x, canvasSize.y - ScreenInsets::bottom()};
  for (SceneObject* c : canvasObjects) {
    Canvas* cv = c->GetComponent<Canvas>();
    canvases_.push_back(cv);
    const int index = static_cast<int>(canvases_.size() - 1);
    if (cv->modal) modal_ = index;
    if (cv->ignoreInsets) Add(*c, -1, index, {0, 0}, canvasSize);
    else Add(*c, -1, index, insetMin, insetMax);
  }
}

// Runs over every object of the scene each frame, so the canvas test compares registered type
// names (lengths first) instead of a failing dynamic_cast per component.
bool HasEnabledCanvas(const SceneObject& o) {
  const std::string& canvas = ComponentTypeName<Canvas>();
  for (const auto& c : o.components())
    if (c->typeName() == canvas) return c->enabled();
  return false;
}

void UiLayout::CollectCanvases(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (HasEnabledCanvas(o)) {
    out.push_back(&o);
    return;  // a canvas inside a canvas is part of the outer one
  }
  for (auto& ch : o.children()) CollectCanvases(*ch, out);
}

void UiLayout::Add(SceneObject& o, int parent, int canvas, Vec2 pmin, Vec2 pmax) {
  if (!o.activeInHierarchy()) return;
  UiNode n;
  n.object = &o;
  n.parent = parent;
  n.canvas = canvas;
  n.rect = o.GetComponent<RectTransform>();
  if (parent < 0 || !n.rect) {
    // The canvas fills the screen; an object without a rectangle fills its parent.
    n.min = pmin;
    n.max = pmax;
  } else {
    Vec2 size = pmax - pmin;
    const RectTransform& r = *n.rect;
    n.min = {pmin.x + r.anchorMin.x * size.x + r.offsetMin.x, pmin.y + r.anchorMin.y * size.y + r.offsetMin.y};
    n.max = {pmin.x + r.anchorMax.x * size.x + r.offsetMax.x, pmin.y + r.anchorMax.y * size.y + r.offsetMax.y};
  }
  if (n.rect) n.rect->SetLaidOutRect(n.min, n.max);
  n.image = Enabled<Image>(o);
  n.label = Enabled<TextLabel>(o);
  n.button = Enabled<Button>(o);
  n.slider = Enabled<Slider>(o);
  n.input = Enabled<InputField>(o);
  n.bar = Enabled<ProgressBar>(o);
  int self = static_cast<int>(nodes_.size());
  Vec2 mn = n.min, mx = n.max;
  nodes_.push_back(n);
  for (auto& ch : o.children()) Add(*ch, self, canvas, mn, mx);
}

int UiLayout::HitTest(Vec2 p) const {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const UiNode& n = nodes_[i];
    if (!TakesInput(n)) break;  // nodes are in canvas order: everything below is covered
    if (n.blocksPointer() && n.Contains(p)) return i;
  }
  return -1;
}

int UiLayout::WidgetFor(int node) const {
  for (int i = node; i >= 0; i = nodes_[i].parent)
    if (nodes_[i].widget()) return i;
  return -1;
}

int UiLayout::IndexOf(const SceneObject* object) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].object == object) return static_cast<int>(i);
  return -1;
}

}  // namespace sr
