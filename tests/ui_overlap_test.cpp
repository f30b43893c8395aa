// Every panel of every generated scene, laid out by the engine at every window shape from a tall
// phone to an ultra-wide monitor, with the top banner on and off and large text on and off:
// nothing reaches into the banner's strip or off the screen, no text spills out of its box, and
// no two buttons or texts lie on each other unless an opaque panel hides the lower one. A panel
// is any UI object the scene keeps hidden until something shows it; each is shown in turn over
// the scene as it stands after its first seconds, with the widest money, gold and name a player
// can have.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"
#include "platform/Camera.h"
#include "platform/ProgressStore.h"
#include "platform/ScreenInsets.h"
#include "platform/Scenes.h"
#include "platform/UI.h"

namespace sr {
namespace {

constexpr float kBanner = 90;  // the ad layer's banner strip, canvas pixels
constexpr float kLargeText = 1.3f;

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{720, 1280}, {1080, 1920}, {800, 1280}, {1080, 1350}, {1080, 1080},
                             {1024, 768}, {1280, 720}, {1920, 1080}, {2400, 1080}, {2560, 1080}};

bool IsContent(const UiNode& n) { return n.button || n.label || n.slider || n.input || n.bar; }

bool Intersects(const UiNode& a, const UiNode& b, float slack) {
  return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y &&
         b.min.y + slack < a.max.y;
}

bool IsAncestor(const UiLayout& l, int anc, int n) {
  for (int i = l.nodes()[n].parent; i >= 0; i = l.nodes()[i].parent)
    if (i == anc) return true;
  return false;
}

// An opaque plain panel drawn after a, enclosing b, that covers where the two meet.
bool Hidden(const UiLayout& l, int a, int b) {
  const auto& ns = l.nodes();
  Vec2 mn{std::max(ns[a].min.x, ns[b].min.x), std::max(ns[a].min.y, ns[b].min.y)};
  Vec2 mx{std::min(ns[a].max.x, ns[b].max.x), std::min(ns[a].max.y, ns[b].max.y)};
  for (int c = b; c > a; c = ns[c].parent) {
    if (c < 0) break;
    const UiNode& n = ns[c];
    bool opaque = n.image && n.image->sprite.empty() && n.image->color.a >= 0.9f && n.image->fillAmount >= 1;
    if (opaque && !IsAncestor(l, c, a) && n.min.x <= mn.x + 0.5f && n.min.y <= mn.y + 0.5f &&
        n.max.x >= mx.x - 0.5f && n.max.y >= mx.y - 0.5f)
      return true;
  }
  return false;
}

// Shows, drawn over everything under it, what a player sees of the node: a see-through hit area
// or an empty label slot is not, a button or a text is.
bool Visible(const UiNode& n) {
  if (n.label) return true;  // an empty label is a slot the game fills
  if (n.button) return !n.image || n.image->color.a > 0.02f || n.button->color.a > 0.02f;
  return true;
}

struct UiOverlap : ::testing::Test {
  ImFontAtlas atlas;
  UiFonts fonts;
  std::unique_ptr<GameSession> session;
  std::map<std::string, std::set<std::string>> faults;  // fault -> the shapes it shows at

  void SetUp() override {
    fonts.Load(atlas);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
  }
  void TearDown() override {
    ScreenInsets::Set(0, 0);
    Screen::SetPixelSize(1280, 720);
  }

  void Open(int index) {
    Options o;
    o.headless = true;
    o.store = ":memory:";
    o.scene = std::to_string(index);
    o.scenesDir = STAGERUSH_SCENES_DIR;
    // The menu starts the ad managers: its banner and the ad layer's full-screen cards are
    // panels too.
    o.ads = index == 0 ? "watch" : "off";
    session = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    // The widest figures and name a player can reach.
    ProgressStore::SetInt("Money", 999999);
    ProgressStore::SetInt("Gold", 999999);
    ProgressStore::SetString("ProfileName", "WWWWWWWWWWWWWWWW");
    ProgressStore::SetInt("PlayerProfileLevel", 999);
    Scenes::Load(index);
    for (int f = 0; f < 420; ++f) session->Step();
  }

  void Note(const std::string& fault, const std::string& where) { faults[fault].insert(where); }

  void Check(const std::string& state) {
    for (const Shape& s : kShapes)
      for (float banner : {kBanner, 0.f})
        for (float text : {1.f, kLargeText}) CheckOne(state, s, banner, text);
  }

  void CheckOne(const std::string& state, Shape s, float banner, float textScale) {
    Screen::SetPixelSize(s.w, s.h);
    ScreenInsets::Set(banner, 0);
    UiLayout l;
    l.Build(session->runtime().activeScene(), {Screen::width(), Screen::height()});
    std::ostringstream where;
    where << s.w << "x" << s.h << (banner > 0 ? " banner" : "") << (textScale > 1 ? " large" : "");
    const auto& ns = l.nodes();
    const float px = Screen::scale();
    for (int i = 0; i < static_cast<int>(ns.size()); ++i) {
      const UiNode& n = ns[i];
      if (!n.rect || !IsContent(n) || !Visible(n)) continue;
      const std::string name = n.object->path();
      const bool free = l.canvases()[n.canvas]->ignoreInsets;
      const float top = free ? 0 : banner;
      if (n.min.x < -0.5f || n.min.y < top - 0.5f || n.max.x > l.canvasSize().x + 0.5f ||
          n.max.y > l.canvasSize().y + 0.5f)
        Note(state + ": " + name + " leaves the screen or enters the banner", where.str());
      if (n.label && !n.label->text.empty()) {
        const TextLabel& t = *n.label;
        TextBlock b = UiPainter::FitText(fonts, t.text, (n.max - n.min) * px, t.fontSize * px * n.scale * textScale, t.bold,
                                         t.wrap);
        if (!b.fits) Note(state + ": '" + t.text + "' spills out of " + name, where.str());
      }
      for (int j = i + 1; j < static_cast<int>(ns.size()); ++j) {
        const UiNode& m = ns[j];
        if (!m.rect || !IsContent(m) || !Visible(m) || IsAncestor(l, i, j) || !Intersects(n, m, 1)) continue;
        if (Hidden(l, i, j)) continue;
        Note(state + ": " + name + " and " + m.object->path() + " overlap", where.str());
      }
    }
  }

  // Every UI object the scene holds hidden, shown in turn with whatever hides it.
  void CheckEveryPanel(const std::string& scene) {
    Check(scene + " as opened");
    std::vector<SceneObject*> hidden;
    for (const CanvasEntry& e : session->runtime().activeScene()->canvasIndex()) Collect(*e.object, hidden);
    for (SceneObject* o : hidden) {
      std::vector<SceneObject*> shown, hid;
      for (SceneObject* p = o; p; p = p->parent())
        if (!p->activeSelf()) shown.push_back(p);
      for (SceneObject* p : shown) {
        if (!p->parent()) continue;
        for (auto& sib : p->parent()->children())
          if (sib.get() != p && sib->activeSelf() && Alternatives(*p, *sib)) hid.push_back(sib.get());
      }
      for (SceneObject* p : hid) p->SetActive(false);
      for (SceneObject* p : shown) p->SetActive(true);
      Check(scene + " with " + o->path());
      for (SceneObject* p : shown) p->SetActive(false);
      for (SceneObject* p : hid) p->SetActive(true);
    }
  }
  // What the game shows in place of each other: the members of a numbered family (one car's
  // details at a time), and layers that each fill their parent (a menu page replaces the page
  // under it; the steering wheel replaces the arrows).
  static std::string Stem(const std::string& name) {
    size_t e = name.size();
    while (e > 0 && std::isdigit(static_cast<unsigned char>(name[e - 1]))) --e;
    return e < name.size() ? name.substr(0, e) : std::string();
  }
  static bool FillsParent(const SceneObject& o) {
    const auto* r = o.GetComponent<RectTransform>();
    return r && r->anchorMin == Vec2{0, 0} && r->anchorMax == Vec2{1, 1} && r->offsetMin.x <= 0 &&
           r->offsetMin.y <= 0 && r->offsetMax.x >= 0 && r->offsetMax.y >= 0;
  }
  static bool Alternatives(const SceneObject& a, const SceneObject& b) {
    std::string sa = Stem(a.name());
    if (!sa.empty() && sa == Stem(b.name())) return true;
    return FillsParent(a) && FillsParent(b);
  }
  static void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeSelf() && o.GetComponent<RectTransform>()) out.push_back(&o);
    for (auto& c : o.children()) Collect(*c, out);
  }

  std::string Report() const {
    std::ostringstream out;
    for (const auto& [fault, where] : faults) {
      out << "  " << fault << " at";
      int k = 0;
      for (const std::string& w : where)
        if (k++ < 4) out << " [" << w << "]";
      if (where.size() > 4) out << " and " << where.size() - 4 << " more";
      out << "\n";
    }
    return out.str();
  }
};

TEST_F(UiOverlap, EveryPanelOfEverySceneFitsTheScreenLeftByTheBannerAtEveryShape) {
  for (int index = 0; index < 12; ++index) {
    Open(index);
    if (HasFatalFailure()) return;
    CheckEveryPanel(session->runtime().activeScene()->name());
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << Report();
}

}  // namespace
}  // namespace sr
