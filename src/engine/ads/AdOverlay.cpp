#include "engine/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/HouseCreatives.h"
#include "engine/runtime/Runtime.h"
#include "platform/Camera.h"
#include "platform/ScreenInsets.h"

namespace sr {

namespace {

// Anchors are fractions of the parent, with y running down from the top edge, and offsets are
// measured from them. Anchors {1, 0} with offsets {-52, 4} and {-6, 28} give a 46 by 24 box in the
// top right corner.
SceneObject* Node(SceneObject& parent, const char* name, Vec2 amin, Vec2 amax, Vec2 omin, Vec2 omax) {
  SceneObject* o = parent.AddChild(std::make_unique<SceneObject>(name));
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = amin;
  r->anchorMax = amax;
  r->offsetMin = omin;
  r->offsetMax = omax;
  return o;
}

// x and y shift the centre: 920 by 600 at (0, -40) spans -460 to 460 across and -340 to 260 down.
SceneObject* Centered(SceneObject& parent, const char* name, float w, float h, float x = 0, float y = 0) {
  return Node(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x - w / 2, y - h / 2}, {x + w / 2, y + h / 2});
}

// Where o goes on an upright screen.
void Upright(SceneObject& o, Vec2 amin, Vec2 amax, Vec2 omin, Vec2 omax) {
  auto* r = o.AddComponent<PortraitRect>();
  r->anchorMin = amin;
  r->anchorMax = amax;
  r->offsetMin = omin;
  r->offsetMax = omax;
}

Image* Paint(SceneObject& o, Color c, float radius, Color c2 = {0, 0, 0, 0}) {
  auto* img = o.AddComponent<Image>();
  img->color = c;
  img->color2 = c2;
  img->cornerRadius = radius;
  return img;
}

TextLabel* Text(SceneObject& o, float size, bool bold, int align = 1) {
  auto* t = o.AddComponent<TextLabel>();
  t->fontSize = size;
  t->bold = bold;
  t->alignment = align;
  return t;
}

// Called on every Sync, so it touches only objects whose state really changes, and skips empty
// references.
void Show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* p = o.get(); p && p->activeSelf() != on) p->SetActive(on);
}

}  // namespace

bool AdOverlay::Build() {
  Runtime* rt = Runtime::Current();
  Scene* scene = rt ? rt->activeScene() : nullptr;
  if (!scene) return false;
  SceneObject* root = scene->AddRoot(std::make_unique<SceneObject>("AdLayer"));
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  canvas->ignoreInsets = true;
  auto* rr = root->AddComponent<RectTransform>();
  rr->anchorMin = {0, 0};
  rr->anchorMax = {1, 1};
  rr->offsetMin = rr->offsetMax = {0, 0};
  root_ = root;
  canvas_ = canvas;

  // Banner strips: the SDK's standard banner centred in a strip the width of the screen.
  auto strip = [&](Strip& s, const char* name, bool top) {
    SceneObject* o = top ? Node(*root, name, {0, 0}, {1, 0}, {0, 0}, {0, 90})
                         : Node(*root, name, {0, 1}, {1, 1}, {0, -90}, {0, 0});
    Paint(*o, {0.02f, 0.02f, 0.04f, 1}, 0);
    s.object = o;
    SceneObject* card = Node(*o, "Card", {0.5f, 0}, {0.5f, 1}, {-288, 6}, {288, -6});
    s.card.object = card;
    s.card.back = Paint(*card, {1, 1, 1, 1}, 10);
    SceneObject* pic = Node(*card, "Picture", {0, 0.5f}, {0, 0.5f}, {12, -30}, {72, 30});
    s.card.picture = Paint(*pic, {1, 1, 1, 1}, 0);
    s.card.title = Text(*Node(*card, "Title", {0, 0}, {1, 0.52f}, {86, 4}, {-60, 0}), 26, true, 0);
    s.card.line = Text(*Node(*card, "Line", {0, 0.52f}, {1, 1}, {86, 0}, {-60, -4}), 18, false, 0);
    auto* badge = Text(*Node(*card, "Badge", {1, 0}, {1, 0}, {-52, 4}, {-6, 28}), 16, true);
    badge->text = "Ad";
    o->SetActive(false);
  };
  strip(top_, "TopBanner", true);
  strip(bottom_, "BottomBanner", false);

  SceneObject* full = Node(*root, "FullScreen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Paint(*full, {0.02f, 0.03f, 0.06f, 1}, 0, {0.05f, 0.06f, 0.1f, 1});  // takes every pointer
  full_ = full;
  // The card fills what the countdown and the bar below it leave; its parts hang from its edges.
  // Upright, it takes most of the screen with a larger picture, as a phone held upright shows it.
  SceneObject* card = Node(*full, "Card", {0.5f, 0}, {0.5f, 1}, {-460, 70}, {460, -160});
  Upright(*card, {0, 0}, {1, 1}, {30, 150}, {-30, -190});
  fullCard_.object = card;
  fullCard_.back = Paint(*card, {1, 1, 1, 1}, 36);
  SceneObject* picture = Node(*card, "Picture", {0.5f, 0}, {0.5f, 0}, {-95, 30}, {95, 220});
  Upright(*picture, {0.5f, 0}, {0.5f, 0}, {-165, 40}, {165, 370});
  fullCard_.picture = Paint(*picture, {1, 1, 1, 1}, 0);
  SceneObject* title = Node(*card, "Title", {0, 0}, {1, 0}, {30, 228}, {-30, 308});
  Upright(*title, {0, 0}, {1, 0}, {30, 400}, {-30, 480});
  fullCard_.title = Text(*title, 68, true);
  SceneObject* line = Node(*card, "Line", {0, 0}, {1, 0}, {30, 310}, {-30, 360});
  Upright(*line, {0, 0}, {1, 0}, {30, 482}, {-30, 560});
  fullCard_.line = Text(*line, 32, false);
  SceneObject* pill = Node(*card, "Action", {0.5f, 1}, {0.5f, 1}, {-210, -104}, {210, -24});
  Paint(*pill, {1, 1, 1, 0.95f}, 42);
  fullCard_.action = Text(*Centered(*pill, "Text", 400, 80), 34, true);
  fullCard_.action->color = {0.08f, 0.1f, 0.16f, 1};
  fullCard_.action->shadow = false;
  SceneObject* badge = Node(*full, "Badge", {0, 0}, {0, 0}, {24, 24}, {104, 68});
  Paint(*badge, {0.95f, 0.75f, 0.1f, 1}, 10);
  auto* badgeText = Text(*Centered(*badge, "Text", 80, 44), 24, true);
  badgeText->text = "Ad";
  badgeText->color = {0.1f, 0.08f, 0.02f, 1};
  badgeText->shadow = false;
  SceneObject* countdown = Node(*full, "Countdown", {0.5f, 1}, {0.5f, 1}, {-400, -150}, {400, -92});
  Upright(*countdown, {0, 1}, {1, 1}, {30, -170}, {-30, -92});
  countdown_ = Text(*countdown, 34, true);
  SceneObject* bar = Node(*full, "Progress", {0, 1}, {1, 1}, {60, -70}, {-60, -50});
  bar_ = bar->AddComponent<ProgressBar>();
  bar_->fillColor = {0.98f, 0.75f, 0.15f, 1};
  SceneObject* close = Node(*full, "Close", {1, 0}, {1, 0}, {-120, 24}, {-24, 120});
  auto* button = close->AddComponent<Button>();
  button->color = {0.15f, 0.16f, 0.2f, 0.95f};
  button->pressedColor = {0.3f, 0.32f, 0.38f, 1};
  button->cornerRadius = 48;
  button->onClick.AddListener([] {
    if (AdNetwork* n = AdNetwork::Current()) n->Close();
  });
  auto* cross = Paint(*Centered(*close, "Icon", 44, 44), {1, 1, 1, 1}, 0);
  cross->sprite = "close";
  cross->raycastTarget = false;
  close_ = close;
  full->SetActive(false);

  rt->KeepOnSceneChange(*root);
  return true;
}

void AdOverlay::Fill(Card& card, int creative) {
  const auto& all = HouseCreatives();
  // The modulo keeps the index inside the list, but the list must not be empty and creative must
  // not be negative; SyncStrip returns before this when it gets -1.
  const HouseCreative& c = all[static_cast<size_t>(creative) % all.size()];
  card.back->color = c.top;
  card.back->color2 = c.bottom;
  card.picture->sprite = c.sprite;
  card.title->text = c.title;
  card.line->text = c.line;
  // Build gives only the full-screen card an action label; the strips' cards have none.
  if (card.action) card.action->text = c.action;
}

void AdOverlay::SyncStrip(Strip& strip, int creative, float height) {
  Show(strip.object, creative >= 0);
  if (creative < 0) return;
  auto* r = strip.object->GetComponent<RectTransform>();
  // The anchor Build chose tells the edges apart. Only the side facing the screen's middle moves,
  // so the strip grows inward from its edge.
  if (r->anchorMin.y == 0) r->offsetMax.y = height;  // the top strip hangs from the top edge
  else r->offsetMin.y = -height;
  Fill(strip.card, creative);
}

void AdOverlay::SyncFull(const AdNetwork& net) {
  using Kind = AdNetwork::Kind;
  const Kind kind = net.showing();
  Show(full_, kind != Kind::None);
  canvas_->modal = kind != Kind::None;
  if (kind == Kind::None) return;
  Fill(fullCard_, net.shownCreative());
  // A gentle sway, so the video reads as playing.
  fullCard_.picture->rotation = kind == Kind::Interstitial ? 0 : 8 * std::sin(net.shownFor() * 2.2f);
  Show(close_, net.closeAvailable());
  const bool video = kind != Kind::Interstitial;
  Show(Ref<SceneObject>(&countdown_->object()), video);
  Show(Ref<SceneObject>(&bar_->object()), video);
  if (!video) return;
  const float left = AdNetwork::kVideoLength - net.shownFor();
  const int seconds = static_cast<int>(std::ceil(std::max(0.f, left)));
  // Say what the video pays, and when an unasked one may be closed.
  const std::string& reward = net.shownReward();
  std::string text;
  if (net.videoPlayedOut()) text = reward.empty() ? "Video over" : "Earned: " + reward;
  else if (reward.empty()) text = "No reward. Ends in " + std::to_string(seconds) + " s";
  else text = "Watch to the end for " + reward + ": " + std::to_string(seconds) + " s";
  if (!net.closeAvailable()) {
    const float wait = AdNetwork::kUnaskedCloseAfter - net.shownFor();
    text += "   Close in " + std::to_string(static_cast<int>(std::ceil(std::max(0.f, wait)))) + " s";
  }
  countdown_->text = text;
  bar_->SetValue(net.shownFor() / AdNetwork::kVideoLength);
}

void AdOverlay::Sync(const AdNetwork& net) {
  const int topCreative = net.BannerCreative(BannerPosition::Top);
  const int bottomCreative = net.BannerCreative(BannerPosition::Bottom);
  const float top = topCreative >= 0 ? net.BannerHeight(BannerPosition::Top) : 0;
  const float bottom = bottomCreative >= 0 ? net.BannerHeight(BannerPosition::Bottom) : 0;
  // Done before the check for a built tree, so the insets return to 0 when no banner is visible,
  // whether or not the layer exists.
  ScreenInsets::Set(top, bottom);
  const bool needed = topCreative >= 0 || bottomCreative >= 0 || net.showing() != AdNetwork::Kind::None;
  // A run that never shows an ad never builds the layer. Once it exists, the calls below run even
  // with nothing to show, because they are what hides the old ad.
  if (!root_ && (!needed || !Build())) return;
  SyncStrip(top_, topCreative, top);
  SyncStrip(bottom_, bottomCreative, bottom);
  SyncFull(net);
}

}  // namespace sr
