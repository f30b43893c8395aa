#pragma once
#include <string_view>
#include <utility>
#include <vector>
// Draws a laid-out UI into an ImGui draw list in window pixels: rounded panels with a soft
// bevel, chunky buttons that sink when pressed and grey out when not selectable, text with a
// drop shadow, sliders, input fields, bars and a handful of procedural icons.
#include <string_view>

#include "engine/ui/UiFonts.h"
#include "engine/ui/UiLayout.h"

struct ImDrawList;

namespace sr {

struct UiPaintState {
  float scale = 1;  // window pixels per canvas pixel
  double time = 0;  // for the caret's blink
  const Component* focus = nullptr;
  bool focusVisible = false;
  float textScale = 1;  // the larger-text setting: every label grows, still fitted to its box
};

// Text laid out to fit a box: the font size it ended at and its lines.
struct TextBlock {
  ImFont* font = nullptr;
  float px = 0;
  std::vector<std::pair<const char*, const char*>> lines;
  float width = 0, height = 0;
  bool fits = false;  // false only when even the smallest size overflows
};

class UiPainter {
 public:
  explicit UiPainter(const UiFonts& fonts) : fonts_(fonts) {}

  void Paint(const UiLayout& layout, ImDrawList& dl, const UiPaintState& st);
  // Text in a window-pixel box: alignment 0/1/2 left/centre/right, valign 0/1/2 top/middle/bottom.
  void Text(ImDrawList& dl, std::string_view text, Vec2 min, Vec2 max, float pixelSize, Color color,
            int align, int valign, bool bold, bool shadow, bool wrap) const;
  // Wraps (when wrap is set, at spaces) and then shrinks the text step by step until it fits the
  // box, never below a third of its size: a label's text stays inside its rectangle at every
  // window shape. The text must outlive the block.
  static TextBlock FitText(const UiFonts& fonts, std::string_view text, Vec2 box, float pixelSize, bool bold,
                           bool wrap);
  // A named icon ("wheel", "arrowLeft", "pause" ...) filling the box; false for unknown names.
  static bool Sprite(ImDrawList& dl, std::string_view name, Vec2 min, Vec2 max, Color color);

 private:
  struct NodeLook {
    float sink = 0;   // pressed buttons push their contents down
    float dim = 1;    // unselectable buttons grey their contents
  };
  void PaintNode(const UiNode& n, const NodeLook& look, ImDrawList& dl, const UiPaintState& st);
  void PaintImage(const UiNode& n, Vec2 mn, Vec2 mx, const NodeLook& look, ImDrawList& dl, float s);
  void PaintButton(const UiNode& n, Vec2 mn, Vec2 mx, const NodeLook& look, ImDrawList& dl, float s);
  void PaintSlider(const Slider& sl, Vec2 mn, Vec2 mx, ImDrawList& dl, float s);
  void PaintInput(const InputField& f, Vec2 mn, Vec2 mx, ImDrawList& dl, float s, const UiPaintState& st);
  void PaintBar(const ProgressBar& b, Vec2 mn, Vec2 mx, ImDrawList& dl, float s);

  const UiFonts& fonts_;
};

}  // namespace sr
