#include "engine/ui/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace sr {
namespace {

constexpr float kPi = 3.14159265358979f;

// Rounds to the nearest byte, so 0.5 becomes 128; alpha scales only the colour's own alpha.
ImU32 Col(Color c, float alpha = 1) {
  auto b = [](float v) { return static_cast<int>(Clamp01(v) * 255.f + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}
Color Shade(Color c, float f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }
// Brightness is squeezed into 0.35 to 0.75, so black and white both end up as greys that still
// differ, slightly blue and at 60% of their alpha.
Color Greyed(Color c) {
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  l = 0.35f + l * 0.4f;
  return {l, l, l * 1.03f, c.a * 0.6f};
}
ImVec2 V(Vec2 p) { return {p.x, p.y}; }

// top blended over middle over bottom, as one colour that blends over anything to the same
// result.
Color Over(Color top, Color middle, Color bottom) {
  // a2 is the coverage of the lower two layers and a that of all three: with 0.5 each, 0.75 and
  // then 0.875. The channels are divided by a because the blend will multiply by it again.
  float a1 = bottom.a, a2 = middle.a + a1 * (1 - middle.a);
  float a = top.a + a2 * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto ch = [&](float t, float m, float b) { return (t * top.a + (m * middle.a + b * a1 * (1 - middle.a)) * (1 - top.a)) / a; };
  return {ch(top.r, middle.r, bottom.r), ch(top.g, middle.g, bottom.g), ch(top.b, middle.b, bottom.b), a};
}
float Radius(float r, Vec2 mn, Vec2 mx) {
  // Capped at half the shorter side: 30 on a 100 by 40 box becomes 20. An inverted box gives 0.
  float lim = std::fmin(mx.x - mn.x, mx.y - mn.y) * 0.5f;
  return std::fmax(0.f, std::fmin(r, lim));
}

// Where a layer drawn under an opaque rounded box of the same width can start: high enough that
// its own rounded top corners still lie where the cover is full width.
float HiddenTop(float top, float coverTop, float coverBottom, float r) {
  // For a cover from 0 to 60 with r 10, t is 39: the layer's top corners end at 49, just above 50,
  // where the cover starts to narrow. If t would not lie below top, or would reach into the
  // cover's own top corners, the layer keeps its full height.
  float t = coverBottom - 2 * r - 1;
  return t > top && t >= coverTop + r ? t : top;
}

// Positive degrees turn clockwise on screen.
void RotateVerts(ImDrawList& dl, int start, Vec2 c, float deg) {
  if (deg == 0) return;
  float a = deg * kPi / 180.f, cs = std::cos(a), sn = std::sin(a);
  for (int i = start; i < dl.VtxBuffer.Size; ++i) {
    ImVec2& p = dl.VtxBuffer[i].pos;
    float dx = p.x - c.x, dy = p.y - c.y;
    // y grows downwards, so at 90 degrees an offset of (1, 0) becomes (0, 1): right turns to
    // below.
    p = ImVec2(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
  }
}

// Colours the vertices by their height between mn.y and mx.y, so it has to run before any rotation
// moves them. Their alpha is kept, which preserves the soft edges; the alpha of top and bottom is
// ignored.
void Gradient(ImDrawList& dl, int start, Vec2 mn, Vec2 mx, Color top, Color bottom) {
  ImGui::ShadeVertsLinearColorGradientKeepAlpha(&dl, start, dl.VtxBuffer.Size, ImVec2(mn.x, mn.y),
                                                ImVec2(mn.x, mx.y), Col(top), Col(bottom));
}

// Icons are laid out on a unit square centred in the box, so they never stretch.
struct Icon {
  ImDrawList& dl;
  Vec2 o;
  float side;
  ImU32 col;
  // Unit coordinates to pixels, with v running down and (0.5, 0.5) at the centre.
  ImVec2 P(float u, float v) const { return {o.x + u * side, o.y + v * side}; }
  void Poly(std::initializer_list<ImVec2> pts, ImU32 c) const {
    std::vector<ImVec2> v(pts);
    // Twice the signed area. With y down, clockwise points sum to a positive value: (0,0), (1,0),
    // (1,1) gives 1.
    float area = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const ImVec2 &a = v[i], &b = v[(i + 1) % v.size()];
      area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(v.begin(), v.end());  // ImGui's anti-aliasing wants clockwise
    dl.AddConvexPolyFilled(v.data(), static_cast<int>(v.size()), c);
  }
  void Rect(float u0, float v0, float u1, float v1, ImU32 c, float round = 0) const {
    // The corner radius is a share of the side as well, so it scales with the icon.
    dl.AddRectFilled(P(u0, v0), P(u1, v1), c, round * side);
  }
  void Line(std::initializer_list<ImVec2> pts, float thick) const {
    std::vector<ImVec2> v(pts);
    dl.AddPolyline(v.data(), static_cast<int>(v.size()), col, 0, thick * side);
  }
};

// Sprite turns this one shape to get the other three arrows.
void ArrowRight(const Icon& i) {
  i.Rect(0.1f, 0.38f, 0.56f, 0.62f, i.col, 0.04f);
  i.Poly({i.P(0.48f, 0.13f), i.P(0.92f, 0.5f), i.P(0.48f, 0.87f)}, i.col);
}

void Wheel(const Icon& i, Color c) {
  ImVec2 ctr = i.P(0.5f, 0.5f);
  float R = i.side * 0.5f;
  i.dl.AddCircle(ctr, R * 0.84f, i.col, 56, R * 0.26f);
  i.dl.AddCircleFilled(ctr, R * 0.26f, i.col, 28);
  // With y down these point right, down and left, which leaves the top free for the mark.
  for (float deg : {0.f, 90.f, 180.f}) {
    float a = deg * kPi / 180.f;
    i.dl.AddLine(ctr, ImVec2(ctr.x + std::cos(a) * R * 0.74f, ctr.y + std::sin(a) * R * 0.74f), i.col, R * 0.2f);
  }
  // The top mark shows how far the wheel has turned.
  i.dl.AddLine(ImVec2(ctr.x, ctr.y - R * 0.97f), ImVec2(ctr.x, ctr.y - R * 0.71f), Col({0.95f, 0.3f, 0.2f, c.a}), R * 0.16f);
}

void Star(const Icon& i) {
  ImVec2 outer[5], inner[5];
  for (int k = 0; k < 5; ++k) {
    // The first tip is at -90 degrees, straight up; each inner point lies 36 degrees on, halfway
    // to the next tip.
    float a = -kPi / 2 + k * 2 * kPi / 5, b = a + kPi / 5;
    outer[k] = i.P(0.5f + 0.48f * std::cos(a), 0.54f + 0.48f * std::sin(a));
    inner[k] = i.P(0.5f + 0.2f * std::cos(b), 0.54f + 0.2f * std::sin(b));
  }
  // A star is not convex, so it is filled as five tips and a body. Tip k stands between inner
  // points k - 1 and k; for k = 0 the modulo gives 4.
  for (int k = 0; k < 5; ++k) i.Poly({outer[k], inner[k], inner[(k + 4) % 5]}, i.col);
  // A touch larger than the points' bases, so its solid body covers their anti-aliased seams.
  ImVec2 c = i.P(0.5f, 0.54f), big[5];
  for (int k = 0; k < 5; ++k) {
    ImVec2 d(inner[k].x - c.x, inner[k].y - c.y);
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    float grow = len > 0 ? (len + 1.5f) / len : 1;
    big[k] = ImVec2(c.x + d.x * grow, c.y + d.y * grow);
  }
  i.Poly({big[0], big[1], big[2], big[3], big[4]}, i.col);
}

void Car(const Icon& i, Color c) {
  i.Poly({i.P(0.26f, 0.44f), i.P(0.36f, 0.2f), i.P(0.68f, 0.2f), i.P(0.8f, 0.44f)}, i.col);
  i.Rect(0.04f, 0.42f, 0.96f, 0.72f, i.col, 0.08f);
  ImU32 dark = Col(Shade(c, 0.35f));
  i.dl.AddCircleFilled(i.P(0.27f, 0.72f), i.side * 0.12f, dark);
  i.dl.AddCircleFilled(i.P(0.73f, 0.72f), i.side * 0.12f, dark);
  i.Poly({i.P(0.4f, 0.26f), i.P(0.64f, 0.26f), i.P(0.7f, 0.42f), i.P(0.36f, 0.42f)}, Col(Shade(c, 0.55f)));
}

void Flag(const Icon& i, Color c) {
  i.Rect(0.1f, 0.06f, 0.16f, 0.96f, i.col);
  ImU32 dark = Col({0.08f, 0.08f, 0.1f, c.a});
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) {
      float u = 0.18f + k * 0.19f, v = 0.08f + r * 0.15f;
      i.Rect(u, v, u + 0.19f, v + 0.15f, (r + k) % 2 ? dark : i.col);
    }
}

void Gear(const Icon& i, Color c) {
  ImVec2 ctr = i.P(0.5f, 0.5f);
  float R = i.side * 0.5f;
  // The spokes reach 0.96 of the radius and the disc over them 0.72, so only their ends show, as
  // teeth.
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4;
    i.dl.AddLine(ctr, ImVec2(ctr.x + std::cos(a) * R * 0.96f, ctr.y + std::sin(a) * R * 0.96f), i.col, R * 0.3f);
  }
  i.dl.AddCircleFilled(ctr, R * 0.72f, i.col, 32);
  // The hub is a darker circle painted on top, not a hole, so the background does not show through
  // it.
  i.dl.AddCircleFilled(ctr, R * 0.3f, Col(Shade(c, 0.45f)), 24);
}

void Sound(const Icon& i) {
  i.Rect(0.08f, 0.36f, 0.3f, 0.64f, i.col);
  i.Poly({i.P(0.26f, 0.36f), i.P(0.54f, 0.12f), i.P(0.54f, 0.88f), i.P(0.26f, 0.64f)}, i.col);
  ImVec2 ctr = i.P(0.5f, 0.5f);
  for (float r : {0.22f, 0.38f}) {
    i.dl.PathArcTo(ctr, r * i.side, -kPi / 4, kPi / 4, 12);
    i.dl.PathStroke(i.col, 0, 0.07f * i.side);
  }
}

}  // namespace

// Draws the named icon as large as the shorter side allows, centred in the box. An unknown name
// returns false with nothing added to the list, so callers can draw a plain box instead.
bool UiPainter::Sprite(ImDrawList& dl, std::string_view name, Vec2 mn, Vec2 mx, Color c) {
  float side = std::fmin(mx.x - mn.x, mx.y - mn.y);
  Vec2 ctr = (mn + mx) * 0.5f;
  Icon i{dl, {ctr.x - side * 0.5f, ctr.y - side * 0.5f}, side, Col(c)};
  // The turned arrows rotate from here on, which leaves earlier shapes in the list alone.
  int start = dl.VtxBuffer.Size;
  ImVec2 cc = V(ctr);
  float R = side * 0.5f;
  // A segment count of 0 lets ImGui choose one from the radius.
  if (name == "circle") dl.AddCircleFilled(cc, R, i.col, 0);
  else if (name == "ring") dl.AddCircle(cc, R * 0.88f, i.col, 0, R * 0.22f);
  else if (name == "wheel") Wheel(i, c);
  else if (name == "arrowRight") ArrowRight(i);
  else if (name == "arrowDown") { ArrowRight(i); RotateVerts(dl, start, ctr, 90); }
  else if (name == "arrowLeft") { ArrowRight(i); RotateVerts(dl, start, ctr, 180); }
  else if (name == "arrowUp") { ArrowRight(i); RotateVerts(dl, start, ctr, 270); }
  else if (name == "pedal") {
    i.Rect(0.22f, 0.05f, 0.78f, 0.95f, i.col, 0.16f);
    for (float v : {0.24f, 0.4f, 0.56f, 0.72f}) i.Rect(0.3f, v, 0.7f, v + 0.06f, Col(Shade(c, 0.6f)), 0.03f);
  } else if (name == "pause") {
    i.Rect(0.2f, 0.14f, 0.42f, 0.86f, i.col, 0.06f);
    i.Rect(0.58f, 0.14f, 0.8f, 0.86f, i.col, 0.06f);
  } else if (name == "play") i.Poly({i.P(0.24f, 0.12f), i.P(0.88f, 0.5f), i.P(0.24f, 0.88f)}, i.col);
  else if (name == "rewind") {
    i.Poly({i.P(0.5f, 0.16f), i.P(0.5f, 0.84f), i.P(0.08f, 0.5f)}, i.col);
    i.Poly({i.P(0.92f, 0.16f), i.P(0.92f, 0.84f), i.P(0.5f, 0.5f)}, i.col);
  } else if (name == "bolt") {
    // The zigzag is not convex, so it is made of two triangles that overlap in the middle.
    i.Poly({i.P(0.6f, 0.02f), i.P(0.2f, 0.58f), i.P(0.54f, 0.58f)}, i.col);
    i.Poly({i.P(0.46f, 0.42f), i.P(0.8f, 0.42f), i.P(0.38f, 0.98f)}, i.col);
  } else if (name == "star") Star(i);
  else if (name == "coin") {
    dl.AddCircleFilled(cc, R, i.col, 0);
    dl.AddCircle(cc, R * 0.72f, Col(Shade(c, 0.72f)), 0, R * 0.12f);
  } else if (name == "gem") {
    i.Poly({i.P(0.5f, 0.06f), i.P(0.92f, 0.38f), i.P(0.5f, 0.95f), i.P(0.08f, 0.38f)}, i.col);
    i.Poly({i.P(0.5f, 0.06f), i.P(0.92f, 0.38f), i.P(0.08f, 0.38f)}, Col(Shade(c, 1.25f)));
  } else if (name == "lock") {
    // With y down, 180 to 360 degrees is the upper half of the circle.
    dl.PathArcTo(i.P(0.5f, 0.42f), side * 0.22f, kPi, 2 * kPi, 16);
    dl.PathStroke(i.col, 0, side * 0.1f);
    i.Rect(0.18f, 0.42f, 0.82f, 0.94f, i.col, 0.1f);
  } else if (name == "gear" || name == "settings") Gear(i, c);
  else if (name == "back") i.Line({i.P(0.64f, 0.16f), i.P(0.3f, 0.5f), i.P(0.64f, 0.84f)}, 0.16f);
  else if (name == "check") i.Line({i.P(0.14f, 0.52f), i.P(0.4f, 0.78f), i.P(0.88f, 0.24f)}, 0.15f);
  else if (name == "close" || name == "cross") {
    i.Line({i.P(0.2f, 0.2f), i.P(0.8f, 0.8f)}, 0.15f);
    i.Line({i.P(0.8f, 0.2f), i.P(0.2f, 0.8f)}, 0.15f);
  } else if (name == "plus") {
    i.Rect(0.42f, 0.12f, 0.58f, 0.88f, i.col, 0.04f);
    i.Rect(0.12f, 0.42f, 0.88f, 0.58f, i.col, 0.04f);
  } else if (name == "home") {
    i.Poly({i.P(0.5f, 0.08f), i.P(0.94f, 0.48f), i.P(0.06f, 0.48f)}, i.col);
    i.Rect(0.18f, 0.46f, 0.82f, 0.92f, i.col);
  } else if (name == "car") Car(i, c);
  else if (name == "flag") Flag(i, c);
  else if (name == "sound") Sound(i);
  else return false;
  return true;
}

void UiPainter::Paint(const UiLayout& layout, ImDrawList& dl, const UiPaintState& st) {
  const auto& nodes = layout.nodes();
  // Same indices as the nodes. A parent is stored before its children, so its look is final by the
  // time a child copies it.
  std::vector<NodeLook> looks(nodes.size());
  for (size_t k = 0; k < nodes.size(); ++k) {
    const UiNode& n = nodes[k];
    NodeLook look = n.parent >= 0 ? looks[n.parent] : NodeLook{};
    if (n.button) {
      // The button is painted with the changed look too, so its face and its contents move
      // together: 8 pixels down at scale 2. Nested buttons add their offsets and multiply their
      // dimming.
      if (n.button->pressed() && n.button->interactable) look.sink += 4 * st.scale;
      if (!n.button->interactable) look.dim *= 0.5f;
    }
    looks[k] = look;
    PaintNode(n, look, dl, st);
  }
}

void UiPainter::PaintNode(const UiNode& n, const NodeLook& look, ImDrawList& dl, const UiPaintState& st) {
  Vec2 mn = n.min * st.scale + Vec2{0, look.sink}, mx = n.max * st.scale + Vec2{0, look.sink};
  if (mx.x <= mn.x || mx.y <= mn.y) return;
  // Window pixels per reference pixel of this node's own sizes: corners, edges, fonts.
  float s = st.scale * n.scale;
  if (n.button) PaintButton(n, mn, mx, look, dl, s);
  else if (n.image) PaintImage(n, mn, mx, look, dl, s);
  if (n.bar) PaintBar(*n.bar, mn, mx, dl, s);
  if (n.slider) PaintSlider(*n.slider, mn, mx, dl, s);
  if (n.input) PaintInput(*n.input, mn, mx, dl, s, st);
  if (n.label) {
    const TextLabel& l = *n.label;
    Color c = l.color;
    if (look.dim < 1) c = Greyed(c);
    Text(dl, l.text, mn, mx, l.fontSize * s * st.textScale, c, l.alignment, l.verticalAlignment, l.bold, l.shadow,
         l.wrap);
  }
  Component* w = n.widget();
  if (w && st.focusVisible && st.focus == w) {
    float r = Radius((n.button ? n.button->cornerRadius : 12) * s, mn, mx) + 5 * s;
    dl.AddRect(V(mn - Vec2{5 * s, 5 * s}), V(mx + Vec2{5 * s, 5 * s}), Col({1, 0.84f, 0.2f, 1}), r, 0, 3.5f * s);
  }
}

void UiPainter::PaintImage(const UiNode& n, Vec2 mn, Vec2 mx, const NodeLook& look, ImDrawList& dl, float s) {
  const Image& im = *n.image;
  Color c = look.dim < 1 ? Greyed(im.color) : im.color;
  if (c.a <= 0.003f || im.fillAmount <= 0) return;
  bool clip = im.fillAmount < 0.999f;
  // The fill is cut by clipping rather than by narrowing the shape, so corners and icons keep
  // their form: 0.25 of a 200 wide image shows its left 50. The clip stays upright when the image
  // is rotated.
  if (clip) dl.PushClipRect(V(mn), ImVec2(mn.x + (mx.x - mn.x) * im.fillAmount, mx.y), true);
  int start = dl.VtxBuffer.Size;
  if (im.sprite.empty() || !Sprite(dl, im.sprite, mn, mx, c)) {
    float r = Radius(im.cornerRadius * s, mn, mx);
    dl.AddRectFilled(V(mn), V(mx), Col(c), r);
    // color2's alpha only turns the gradient on; the vertices keep the alpha of c.
    if (im.color2.a > 0) Gradient(dl, start, mn, mx, c, im.color2);
    // A faint light edge gives panels some depth without a texture.
    if (mx.x - mn.x > 24 * s && mx.y - mn.y > 24 * s && r > 0)
      dl.AddRect(V(mn + Vec2{1, 1}), V(mx - Vec2{1, 1}), Col({1, 1, 1, 0.12f * c.a}), r, 0, 1.5f * s);
  }
  RotateVerts(dl, start, (mn + mx) * 0.5f, im.rotation);
  if (clip) dl.PopClipRect();
}

void UiPainter::PaintButton(const UiNode& n, Vec2 mn, Vec2 mx, const NodeLook& look, ImDrawList& dl, float s) {
  const Button& b = *n.button;
  const Image* im = n.image;
  bool pressed = b.pressed() && b.interactable;
  // With an image present the button's own colours are not used, and pressing darkens the image's
  // colour instead.
  Color base = im ? (pressed ? Shade(im->color, 0.8f) : im->color) : (pressed ? b.pressedColor : b.color);
  if (!b.interactable || look.dim < 1) base = Greyed(base);
  if (base.a <= 0.003f) return;
  int start = dl.VtxBuffer.Size;
  // An icon is drawn by itself, without lip, shadow or gloss. An unknown name falls through to the
  // key shape below.
  if (im && !im->sprite.empty() && Sprite(dl, im->sprite, mn, mx, base)) {
    RotateVerts(dl, start, (mn + mx) * 0.5f, im->rotation);
    return;
  }
  float r = Radius((im ? im->cornerRadius : b.cornerRadius) * s, mn, mx);
  // At scale 1 the lip shows 6 pixels, or 2 when pressed. Paint has then already moved the face
  // down by 4, so the lip's bottom edge stays where it was and the face sinks onto it.
  float edge = 6 * s, ownSink = pressed ? 4 * s : 0;
  // The darker lip below the face reads as a physical key; pressing hides most of it.
  Vec2 lip{0, edge - ownSink};
  bool opaque = base.a >= 0.999f;
  Vec2 shadowMin = mn + lip + Vec2{0, 3 * s}, lipMin = mn + lip;
  // Under an opaque face only the bottom edge of the lip and of its shadow shows: the rest would
  // be blended and then painted over, and fill is what a software rasteriser pays for.
  if (opaque) {
    lipMin.y = HiddenTop(lipMin.y, mn.y, mx.y, r);
    // The lip covers the shadow, so its offset box is the cover here, not the face's.
    shadowMin.y = HiddenTop(shadowMin.y, mn.y + lip.y, mx.y + lip.y, r);
  }
  Color shadow{0, 0, 0, 0.22f * base.a}, lipColor = Shade(base, 0.58f);
  // A visible color2 sets both ends of the gradient as given; otherwise the face runs from a
  // lighter to a darker shade of base.
  Color faceTop = im && im->color2.a > 0 ? base : Shade(base, 1.14f);
  Color faceBottom = im && im->color2.a > 0 ? im->color2 : Shade(base, 0.86f);
  faceBottom.a = base.a;  // the gradient shades colour only
  Vec2 shadowMax = mx + lip + Vec2{0, 3 * s};
  // Each layer may be cut to the rows [keepTop, keepBottom): a band's clip hides the rest, and
  // corners nobody sees are triangles the driver still sets up.
  struct Rows {
    float keepTop = -FLT_MAX, keepBottom = FLT_MAX;
  };
  // Draws one box and returns the index of its first vertex for a later rotation. The gradient is
  // measured over the whole of a to b even when the box is cut, so the colours of neighbouring
  // bands line up.
  auto layer = [&](Vec2 a, Vec2 b, Color top, Color bottom, Rows rows) {
    int first = dl.VtxBuffer.Size;
    if (r < 0.5f) {  // square: ImGui draws it without a soft edge, and there are no corners to save
      dl.AddRectFilled(V(a), V(b), Col(top));
      if (top.r != bottom.r || top.g != bottom.g || top.b != bottom.b) Gradient(dl, first, a, b, top, bottom);
      return first;
    }
    ImDrawFlags corners = ImDrawFlags_RoundCornersAll;
    float pad = 2;  // beyond the clip, so the cut's soft edge never shows
    Vec2 ca = a, cb = b;
    // Cuts only when the kept rows start below the rounded corners. With a.y 0 and r 10, a keepTop
    // of 20 is past 12, so the box starts at 18 with a square top.
    if (rows.keepTop > a.y + r + pad) {
      ca.y = rows.keepTop - pad;
      corners &= ~ImDrawFlags_RoundCornersTop;
    }
    if (rows.keepBottom < b.y - r - pad) {
      cb.y = rows.keepBottom + pad;
      corners &= ~ImDrawFlags_RoundCornersBottom;
    }
    // ImGui reads empty corner flags as all corners rounded, so it is the zero radius that keeps a
    // fully cut box square.
    dl.PathRect(V(ca), V(cb), corners ? r : 0, corners ? corners : ImDrawFlags_RoundCornersAll);
    dl.PathFillConvex(Col(top));
    if (top.r != bottom.r || top.g != bottom.g || top.b != bottom.b) Gradient(dl, first, a, b, top, bottom);
    return first;
  };
  auto face = [&](Color top, Color bottom, Rows rows = {}) { return layer(mn, mx, top, bottom, rows); };
  // The shadow goes first and the lip over it; the face has to follow both.
  auto underlays = [&](Rows rows = {}) {
    layer(shadowMin, shadowMax, shadow, shadow, rows);
    layer(lipMin, mx + lip, lipColor, lipColor, rows);
  };
  // A see-through face over its see-through lip and shadow is three blended layers. Between the
  // bands where their edges and corners lie, it is drawn once in the colour the three make
  // together, which blends to the same pixels; only the bands keep all three.
  float midTop = shadowMin.y + r, midBottom = mx.y - r;
  // Clip rectangles cannot be turned, so a rotated button is drawn without bands.
  bool rotated = im && im->rotation != 0;
  if (!opaque && !rotated && midBottom - midTop > 8 * s) {
    // The extra pixel keeps the soft edges, which reach slightly past the shapes, inside the clip.
    ImVec2 c0(mn.x - 1, mn.y - 1), c1(mx.x + 1, shadowMax.y + 1);
    auto clip = [&](float y0, float y1) { dl.PushClipRect(ImVec2(c0.x, y0), ImVec2(c1.x, y1), true); };
    // The bands meet at midTop and midBottom without overlapping; see-through rows drawn twice
    // would come out denser.
    clip(c0.y, midTop);
    underlays({-FLT_MAX, midTop});
    face(faceTop, faceBottom, {-FLT_MAX, midTop});
    dl.PopClipRect();
    clip(midTop, midBottom);
    start = face(Over(faceTop, lipColor, shadow), Over(faceBottom, lipColor, shadow), {midTop, midBottom});
    dl.PopClipRect();
    clip(midBottom, c1.y);
    underlays({midBottom, FLT_MAX});
    face(faceTop, faceBottom, {midBottom, FLT_MAX});
    dl.PopClipRect();
  } else {
    underlays();
    start = face(faceTop, faceBottom);
  }
  float h = mx.y - mn.y;
  // A pale gloss over the upper 42% of the face. It is inset by 3 units and its radius is reduced
  // by the same amount, so it follows the corners.
  dl.AddRectFilled(ImVec2(mn.x + r * 0.35f + 3 * s, mn.y + 3 * s), ImVec2(mx.x - r * 0.35f - 3 * s, mn.y + h * 0.42f),
                   Col({1, 1, 1, 0.14f * base.a}), std::fmax(0.f, r - 3 * s), ImDrawFlags_RoundCornersTop);
  if (im) RotateVerts(dl, start, (mn + mx) * 0.5f, im->rotation);
}

void UiPainter::PaintSlider(const Slider& sl, Vec2 mn, Vec2 mx, ImDrawList& dl, float s) {
  float h = mx.y - mn.y, cy = (mn.y + mx.y) * 0.5f;
  float th = std::fmax(6 * s, h * 0.34f), knobR = h * 0.5f;
  Color back = sl.backColor, fill = sl.interactable ? sl.fillColor : Greyed(sl.fillColor);
  // The knob's centre stays one radius inside either end so the knob never overhangs: at 200 by 40
  // and half value, 20 + 0.5 * 160 = 100. A slider narrower than it is high leaves no travel.
  float kx = mn.x + knobR + sl.normalized() * std::fmax(0.f, (mx.x - mn.x) - 2 * knobR);
  dl.AddRectFilled(ImVec2(mn.x, cy - th * 0.5f), ImVec2(mx.x, cy + th * 0.5f), Col(back), th * 0.5f);
  int start = dl.VtxBuffer.Size;
  // The fill ends under the knob's centre, so the knob hides its rounded end.
  dl.AddRectFilled(ImVec2(mn.x, cy - th * 0.5f), ImVec2(kx, cy + th * 0.5f), Col(fill), th * 0.5f);
  Gradient(dl, start, {mn.x, cy - th * 0.5f}, {kx, cy + th * 0.5f}, Shade(fill, 1.15f), Shade(fill, 0.85f));
  dl.AddCircleFilled(ImVec2(kx, cy + 2 * s), knobR * 0.95f, Col({0, 0, 0, 0.3f}), 32);
  dl.AddCircleFilled(ImVec2(kx, cy), knobR * 0.92f, Col({0.97f, 0.97f, 0.99f, 1}), 32);
  dl.AddCircleFilled(ImVec2(kx, cy), knobR * 0.42f, Col(fill), 24);
}

void UiPainter::PaintInput(const InputField& f, Vec2 mn, Vec2 mx, ImDrawList& dl, float s, const UiPaintState& st) {
  float r = Radius(12 * s, mn, mx), pad = 16 * s, px = f.fontSize * s;
  dl.AddRectFilled(V(mn), V(mx), Col({0.97f, 0.97f, 0.99f, 0.97f}), r);
  Color border = f.focused() ? Color{0.2f, 0.55f, 1, 1} : Color{0.58f, 0.6f, 0.66f, 1};
  dl.AddRect(V(mn), V(mx), Col(border), r, 0, (f.focused() ? 3.f : 2.f) * s);
  ImFont* font = fonts_.Pick(px, false);
  if (!font) return;
  bool empty = f.text.empty();
  const std::string& shown = empty ? f.placeholder : f.text;
  float tw = font->CalcTextSizeA(px, FLT_MAX, 0, shown.c_str()).x;
  float room = (mx.x - mn.x) - 2 * pad;
  float x = tw > room && !empty ? mx.x - pad - tw : mn.x + pad;
  float y = std::round((mn.y + mx.y - px) * 0.5f);
  dl.PushClipRect(V(mn), V(mx), true);
  Color tc = empty ? Color{0.5f, 0.52f, 0.58f, 1} : Color{0.08f, 0.09f, 0.13f, 1};
  dl.AddText(font, px, ImVec2(std::round(x), y), Col(tc), shown.c_str());
  if (f.focused() && std::fmod(st.time, 1.0) < 0.6) {
    float cx = empty ? mn.x + pad : x + tw + 2 * s;
    dl.AddLine(ImVec2(cx, y + px * 0.08f), ImVec2(cx, y + px * 0.95f), Col({0.1f, 0.35f, 0.9f, 1}), 2.5f * s);
  }
  dl.PopClipRect();
}

void UiPainter::PaintBar(const ProgressBar& b, Vec2 mn, Vec2 mx, ImDrawList& dl, float s) {
  float r = Radius(b.cornerRadius * s, mn, mx);
  dl.AddRectFilled(V(mn), V(mx), Col(b.backColor), r);
  float v = Clamp01(b.value);
  if (v > 0) {
    float inset = 3 * s;
    Vec2 fmn = mn + Vec2{inset, inset}, fmx = mx - Vec2{inset, inset};
    // The fill is drawn at full size and clipped to its share, so the left corners keep their
    // shape at low values: 0.5 of an inner width of 194 shows 97.
    dl.PushClipRect(V(fmn), ImVec2(fmn.x + (fmx.x - fmn.x) * v, fmx.y), true);
    int start = dl.VtxBuffer.Size;
    dl.AddRectFilled(V(fmn), V(fmx), Col(b.fillColor), std::fmax(0.f, r - inset));
    Gradient(dl, start, fmn, fmx, Shade(b.fillColor, 1.18f), Shade(b.fillColor, 0.82f));
    dl.PopClipRect();
  }
  dl.AddRect(V(mn), V(mx), Col({1, 1, 1, 0.18f}), r, 0, 1.5f * s);
}

namespace {

// Lines of text at one size; false when a word had to be split to fit the width.
bool LayOutLines(ImFont* font, std::string_view text, float px, float wrapW, TextBlock& out) {
  out.lines.clear();
  bool whole = true;
  const char* p = text.data();
  const char* end = p + text.size();
  // The equals sign gives an empty text, or one ending in a newline, its last empty line: "a\n"
  // makes two lines.
  while (p <= end) {
    const char* nl = static_cast<const char*>(memchr(p, '\n', end - p));
    const char* lineEnd = nl ? nl : end;
    const char* q = p;
    if (q == lineEnd) out.lines.push_back({q, q});
    while (q < lineEnd) {
      // px / FontSize is the scale from the baked size. Without a wrap width the whole line is
      // taken at once.
      const char* brk = wrapW > 0 ? font->CalcWordWrapPositionA(px / font->FontSize, q, lineEnd, wrapW) : lineEnd;
      // Takes at least one byte, or a width narrower than a letter would loop forever.
      if (brk <= q) brk = q + 1;
      while (brk < lineEnd && (*brk & 0xC0) == 0x80) ++brk;  // never split a UTF-8 character
      // A break with no space on either side has cut a word; FitText then tries a smaller size.
      if (brk < lineEnd && *brk != ' ' && brk[-1] != ' ') whole = false;
      // Lines are pointers into the caller's text, which must outlive the block.
      out.lines.push_back({q, brk});
      q = brk;
      while (q < lineEnd && *q == ' ') ++q;
    }
    if (!nl) break;
    p = nl + 1;
  }
  out.width = 0;
  for (auto& [a, b0] : out.lines) {
    const char* b = b0;
    while (b > a && b[-1] == ' ') --b;
    // Trailing spaces are left out, just as Text trims them, so the measured and drawn widths
    // agree.
    out.width = std::fmax(out.width, font->CalcTextSizeA(px, FLT_MAX, 0, a, b).x);
  }
  // Text steps by the same 1.08, and the two must match or vertical alignment drifts.
  out.height = px * 1.08f * static_cast<float>(out.lines.size());
  return whole;
}

}  // namespace

// Shrinks by 8% a step until the text fits or the next step would fall below a third of px, which
// makes at most 14 tries. The last try is returned with fits false, and Text draws it all the
// same.
TextBlock UiPainter::FitText(const UiFonts& fonts, std::string_view text, Vec2 box, float px, bool bold,
                             bool wrap) {
  TextBlock t;
  const float smallest = px / 3;
  for (float size = px;; size *= 0.92f) {
    bool last = size * 0.92f < smallest;
    t.font = fonts.Pick(size, bold);
    t.px = size;
    if (!t.font) return t;
    // A one-line label that will not fit even well shrunk breaks at its spaces as well.
    bool wrapNow = wrap || size < px * 0.6f;
    // The width is kept at 1 or more because LayOutLines takes 0 to mean no wrapping, which would
    // undo the wrap for a box without width.
    bool whole = LayOutLines(t.font, text, size, wrapNow ? std::fmax(1.f, box.x) : 0, t);
    // Line spacing leaves room above and below the letters: a box as tall as the font fits.
    t.fits = whole && t.width <= box.x + 0.5f && t.height <= std::fmax(box.y * 1.08f, size) + 0.5f;
    if (t.fits || last) return t;
  }
}

void UiPainter::Text(ImDrawList& dl, std::string_view text, Vec2 mn, Vec2 mx, float px, Color color,
                     int align, int valign, bool bold, bool shadow, bool wrap) const {
  if (text.empty() || color.a <= 0.003f || px < 1) return;
  TextBlock t = FitText(fonts_, text, mx - mn, px, bold, wrap);
  if (!t.font) return;
  ImFont* font = t.font;
  px = t.px;
  float lineH = px * 1.08f, total = t.height;
  // 0 is top, 2 is bottom and other values centre; align below works the same way across. A
  // centred block taller than its box spills over equally at both ends.
  float y = valign == 0 ? mn.y : valign == 2 ? mx.y - total : (mn.y + mx.y - total) * 0.5f;
  // At least one pixel, so that small text keeps a shadow; at 50 px it falls 3 down and 1.5 to the
  // right.
  float off = std::fmax(1.f, px * 0.06f);
  for (auto& [a, b0] : t.lines) {
    const char* b = b0;
    while (b > a && b[-1] == ' ') --b;
    float w = font->CalcTextSizeA(px, FLT_MAX, 0, a, b).x;
    float x = align == 0 ? mn.x : align == 2 ? mx.x - w : (mn.x + mx.x - w) * 0.5f;
    // Whole pixels keep the glyphs sharp. y itself stays unrounded, so rounding errors do not add
    // up over the lines.
    ImVec2 pos(std::round(x), std::round(y));
    if (shadow) dl.AddText(font, px, ImVec2(pos.x + off * 0.5f, pos.y + off), Col({0, 0, 0, 0.5f * color.a}), a, b);
    dl.AddText(font, px, pos, Col(color), a, b);
    y += lineH;
  }
}

}  // namespace sr
