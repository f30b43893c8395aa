#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/ScreenInsets.h"

namespace sr {
namespace {

// The widgets of one UI object, found in a single pass over its components. This runs for every
// shown UI object each frame, so it compares registered type names (lengths first) instead of
// trying a dynamic_cast per widget kind on every component.
template <class T> bool Take(Component& c, T*& slot) {
  if (slot || c.typeName() != ComponentTypeName<T>()) return false;
  slot = static_cast<T*>(&c);
  return true;
}

// Like GetComponent: the first of each kind counts, and for the widgets only when enabled.
void FindWidgets(const SceneObject& o, UiNode& w) {
  for (const auto& p : o.components()) {
    Component& c = *p;
    Take(c, w.rect) || Take(c, w.image) || Take(c, w.label) || Take(c, w.button) || Take(c, w.slider) ||
        Take(c, w.input) || Take(c, w.bar) || Take(c, w.portrait);
  }
  auto enabled = [](auto*& c) {
    if (c && !c->enabled()) c = nullptr;
  };
  enabled(w.image);
  enabled(w.label);
  enabled(w.button);
  enabled(w.slider);
  enabled(w.input);
  enabled(w.bar);
  enabled(w.portrait);
}

// How much a canvas's sizes shrink so that the reference canvas (landscape or portrait) fits
// in the area the banners leave: layouts made for the whole screen keep clear of a banner
// without a second layout for it.
float FitScale(Vec2 area, bool portrait) {
  const float refW = portrait ? Screen::kReferenceHeight : Screen::kReferenceWidth;
  const float refH = portrait ? Screen::kReferenceWidth : Screen::kReferenceHeight;
  return std::min({1.f, area.x / refW, area.y / refH});
}

}  // namespace

void UiLayout::Build(Scene* scene, Vec2 canvasSize) {
  nodes_.clear();
  canvases_.clear();
  size_ = canvasSize;
  modal_ = -1;
  if (!scene) return;
  std::vector<const CanvasEntry*> shown;
  CollectCanvases(*scene, shown);
  std::stable_sort(shown.begin(), shown.end(),
                   [](const CanvasEntry* a, const CanvasEntry* b) { return a->canvas->sortOrder < b->canvas->sortOrder; });
  // Banners own their strips: every other canvas is laid out between them.
  const Vec2 insetMin{0, ScreenInsets::top()}, insetMax{canvasSize.x, canvasSize.y - ScreenInsets::bottom()};
  portrait_ = canvasSize.x < canvasSize.y;
  const float fit = FitScale(insetMax - insetMin, portrait_);
  for (const CanvasEntry* e : shown) {
    Canvas* cv = e->canvas;
    canvases_.push_back(cv);
    const int index = static_cast<int>(canvases_.size() - 1);
    if (cv->modal) modal_ = index;
    if (cv->ignoreInsets) Add(*e->object, -1, index, {0, 0}, canvasSize, 1);
    else Add(*e->object, -1, index, insetMin, insetMax, fit);
  }
}

// The shown canvases in scene order. A canvas inside a shown canvas is part of the outer one.
void UiLayout::CollectCanvases(Scene& scene, std::vector<const CanvasEntry*>& out) {
  const std::vector<CanvasEntry>& index = scene.canvasIndex();
  shown_.assign(index.size(), 0);
  for (size_t i = 0; i < index.size(); ++i) {
    const CanvasEntry& e = index[i];
    shown_[i] = e.object->activeInHierarchy() && e.canvas->enabled();
    if (!shown_[i]) continue;
    bool inner = false;
    for (int a = e.outer; a >= 0 && !inner; a = index[a].outer) inner = shown_[a];
    if (!inner) out.push_back(&e);
  }
}

namespace {

template <class R> void Place(const R& r, Vec2 pmin, Vec2 pmax, float k, UiNode& n) {
  Vec2 size = pmax - pmin;
  n.min = {pmin.x + r.anchorMin.x * size.x + r.offsetMin.x * k, pmin.y + r.anchorMin.y * size.y + r.offsetMin.y * k};
  n.max = {pmin.x + r.anchorMax.x * size.x + r.offsetMax.x * k, pmin.y + r.anchorMax.y * size.y + r.offsetMax.y * k};
}

}  // namespace

void UiLayout::Add(SceneObject& o, int parent, int canvas, Vec2 pmin, Vec2 pmax, float scale) {
  if (!o.activeInHierarchy()) return;
  UiNode n;
  n.object = &o;
  n.parent = parent;
  n.canvas = canvas;
  n.scale = scale;
  FindWidgets(o, n);
  if (parent < 0 || !n.rect) {
    // The canvas fills the screen; an object without a rectangle fills its parent.
    n.min = pmin;
    n.max = pmax;
  } else if (portrait_ && n.portrait) {
    Place(*n.portrait, pmin, pmax, scale, n);
  } else {
    Place(*n.rect, pmin, pmax, scale, n);
  }
  if (n.rect) n.rect->SetLaidOutRect(n.min, n.max);
  int self = static_cast<int>(nodes_.size());
  Vec2 mn = n.min, mx = n.max;
  nodes_.push_back(n);
  for (auto& ch : o.children()) Add(*ch, self, canvas, mn, mx, scale);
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
