// Anchored rectangles on the stretched 1280x720 canvas, and which widget a point lands on.
#include <gtest/gtest.h>

#include "engine/ads/AdNetwork.h"
#include "engine/ui/UiLayout.h"
#include "engine/window/GameWindow.h"
#include "platform/Camera.h"
#include "platform/Scenes.h"
#include "platform/ScreenInsets.h"
#include "scene_kit.h"

namespace sr {
namespace {

struct UiLayoutTest : ::testing::Test {
  Runtime rt;
  testkit::SceneKit kit{rt};
  UiLayout layout;
  SceneObject* canvas = nullptr;
  void SetUp() override {
    rt.OpenEmptyScene("ui");
    canvas = kit.Canvas("Canvas");
  }
  void TearDown() override { Screen::SetPixelSize(1280, 720); }
  void Build() { layout.Build(rt.activeScene(), {Screen::width(), Screen::height()}); }
  const UiNode& NodeOf(SceneObject* o) { return layout.nodes()[layout.IndexOf(o)]; }
};

TEST_F(UiLayoutTest, AnchorsStretchWithTheWindowsAspectAndOffsetsStayReferencePixels) {
  SceneObject* centred = kit.Box("Centred", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  SceneObject* corner = kit.Rect("Corner", canvas, {1, 1}, {1, 1}, {-120, -70}, {-20, -20});
  SceneObject* bar = kit.Rect("Bar", canvas, {0, 0}, {1, 0}, {10, 10}, {-10, 60});
  SceneObject* inner = kit.Rect("Inner", bar, {0, 0}, {0.5f, 1}, {5, 5}, {-5, -5});
  struct Case {
    int w, h;
    float canvasW, canvasH;
  };
  // Wider than 16:9 keeps the height and grows the width, taller keeps the width.
  for (Case c : {Case{1280, 720, 1280, 720}, Case{2560, 1440, 1280, 720}, Case{1920, 720, 1920, 720},
                 Case{1280, 960, 1280, 960}, Case{640, 480, 1280, 960}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetPixelSize(c.w, c.h);
    ASSERT_FLOAT_EQ(Screen::width(), c.canvasW);
    ASSERT_FLOAT_EQ(Screen::height(), c.canvasH);
    Build();
    EXPECT_EQ(NodeOf(centred).min, (Vec2{c.canvasW / 2 - 100, c.canvasH / 2 - 50}));
    EXPECT_EQ(NodeOf(corner).max, (Vec2{c.canvasW - 20, c.canvasH - 20}));
    EXPECT_EQ(NodeOf(bar).max, (Vec2{c.canvasW - 10, 60}));
    EXPECT_EQ(NodeOf(inner).min, (Vec2{15, 15}));
    EXPECT_EQ(NodeOf(inner).max, (Vec2{10 + (c.canvasW - 20) / 2 - 5, 55}));
    EXPECT_EQ(corner->GetComponent<RectTransform>()->rectMax(), NodeOf(corner).max);
  }
}

// Upright, the canvas keeps 720 across and objects with a PortraitRect take it; a banner's strip
// shrinks every canvas's offsets until the reference canvas fits in what it leaves.
TEST_F(UiLayoutTest, APortraitScreenTakesItsOwnRectsAndABannerShrinksLayoutsToTheRestOfTheScreen) {
  SceneObject* pad = kit.Box("Pad", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  PortraitRect* tall = pad->AddComponent<PortraitRect>();
  tall->anchorMin = tall->anchorMax = {0.5f, 1};
  tall->offsetMin = {-100, -150};
  tall->offsetMax = {100, -50};
  struct Case {
    int w, h;
    float banner;
    Vec2 canvas, min, max;
    float scale;
  };
  for (Case c : {Case{1080, 1920, 0, {720, 1280}, {260, 1130}, {460, 1230}, 1},
                 Case{720, 1280, 90, {720, 1280}, {360 - 100 * 1190.f / 1280, 1280 - 150 * 1190.f / 1280},
                      {360 + 100 * 1190.f / 1280, 1280 - 50 * 1190.f / 1280}, 1190.f / 1280},
                 Case{1280, 720, 0, {1280, 720}, {540, 310}, {740, 410}, 1},
                 Case{1280, 720, 90, {1280, 720}, {552.5f, 361.25f}, {727.5f, 448.75f}, 0.875f},
                 Case{2560, 1080, 90, {1706.6667f, 720}, {765.8333f, 361.25f}, {940.8333f, 448.75f}, 0.875f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " banner " + std::to_string(c.banner));
    Screen::SetPixelSize(c.w, c.h);
    ScreenInsets::Set(c.banner, 0);
    Build();
    EXPECT_NEAR(Screen::width(), c.canvas.x, 0.01);
    EXPECT_NEAR(Screen::height(), c.canvas.y, 0.01);
    const UiNode& n = NodeOf(pad);
    EXPECT_NEAR(n.min.x, c.min.x, 0.01);
    EXPECT_NEAR(n.min.y, c.min.y, 0.01);
    EXPECT_NEAR(n.max.x, c.max.x, 0.01);
    EXPECT_NEAR(n.max.y, c.max.y, 0.01);
    EXPECT_FLOAT_EQ(n.scale, c.scale);
  }
  ScreenInsets::Set(0, 0);
}

TEST_F(UiLayoutTest, HitTestFindsTheTopmostTakerAndPassesChildPressesToTheirButton) {
  Button* back = kit.LabelledButton("Back", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200}, "BACK");
  SceneObject* icon = kit.Box("Icon", &back->object(), {0, 0.5f}, {40, 0}, {50, 50});
  kit.Panel(icon, {1, 1, 1, 1});
  SceneObject* glass = kit.Box("Glass", canvas, {0.5f, 0.5f}, {150, 0}, {200, 300});
  Image* glassImage = kit.Panel(glass, {0, 0, 0, 0.3f});
  SceneObject* hidden = kit.Box("Hidden", canvas, {0.5f, 0.5f}, {-150, 0}, {100, 100});
  kit.Panel(hidden, {1, 0, 0, 1});
  hidden->SetActive(false);
  // A later canvas with a lower sort order draws first and loses.
  SceneObject* under = kit.Canvas("Under", -1);
  Button* beneath = kit.LabelledButton("Beneath", under, {0, 0}, {100, 100}, {150, 150}, "X");
  Build();

  auto widgetAt = [&](Vec2 p) -> Component* {
    int hit = layout.HitTest(p);
    int w = hit >= 0 ? layout.WidgetFor(hit) : -1;
    return w >= 0 ? layout.nodes()[w].widget() : nullptr;
  };
  EXPECT_EQ(widgetAt({640, 360}), back);
  EXPECT_EQ(widgetAt({640 - 200 + 40, 360}), back) << "the icon passes the press to its button";
  EXPECT_EQ(widgetAt({640 + 150, 360}), nullptr) << "the panel on top swallows it";
  EXPECT_GE(layout.HitTest({640 + 150, 360}), 0);
  EXPECT_EQ(widgetAt({640 - 150, 360}), back) << "a hidden panel takes nothing";
  EXPECT_EQ(widgetAt({100, 100}), beneath);
  EXPECT_EQ(layout.HitTest({5, 700}), -1);
  EXPECT_EQ(layout.canvases().front(), under->GetComponent<Canvas>());

  glassImage->raycastTarget = false;
  Build();
  EXPECT_EQ(widgetAt({640 + 150, 360}), back) << "a see-through decoration lets presses pass";
}

// The layout reads the scene's canvas index instead of walking the scene; every way a canvas
// comes, goes or moves during a scene must still show on the next layout.
TEST_F(UiLayoutTest, CanvasesAddedHiddenMovedAndRemovedDuringTheSceneShowOnTheNextLayout) {
  auto shown = [&] {
    Build();
    std::vector<std::string> names;
    for (Canvas* c : layout.canvases()) names.push_back(c->object().name());
    return names;
  };
  using Names = std::vector<std::string>;
  SceneObject* hud = kit.Canvas("Hud", 2);
  SceneObject* late = kit.Obj("Late");
  EXPECT_EQ(shown(), (Names{"Canvas", "Hud"}));

  Canvas* lateCanvas = late->AddComponent<Canvas>();
  lateCanvas->sortOrder = 1;
  EXPECT_EQ(shown(), (Names{"Canvas", "Late", "Hud"}));
  lateCanvas->SetEnabled(false);
  EXPECT_EQ(shown(), (Names{"Canvas", "Hud"}));
  lateCanvas->SetEnabled(true);
  late->SetActive(false);
  EXPECT_EQ(shown(), (Names{"Canvas", "Hud"}));
  late->SetActive(true);

  // Under another shown canvas it is laid out as part of that one; when the outer canvas is
  // switched off the inner one is a canvas of its own again.
  late->SetParent(hud);
  EXPECT_EQ(shown(), (Names{"Canvas", "Hud"}));
  EXPECT_GE(layout.IndexOf(late), 0);
  EXPECT_EQ(layout.nodes()[layout.IndexOf(late)].canvas, 1);
  hud->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(shown(), (Names{"Canvas", "Late"}));
  hud->GetComponent<Canvas>()->SetEnabled(true);

  Scenes::Destroy(lateCanvas);
  rt.Frame(1.0 / 60);
  EXPECT_EQ(shown(), (Names{"Canvas", "Hud"}));
  EXPECT_GE(layout.IndexOf(late), 0) << "a plain object inside the hud now";
  Scenes::Destroy(hud);
  rt.Frame(1.0 / 60);
  EXPECT_EQ(shown(), (Names{"Canvas"}));
  EXPECT_EQ(layout.IndexOf(late), -1);
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

// The not-saving strip keeps clear of a top banner (its title sits in its top half) and,
// without one, keeps to the thin strip above the scene's titles.
TEST(NoticeStrip, SitsBelowATopBannerAndAboveTheTitlesWithout) {
  const float banner = 50 * AdNetwork::kCanvasPerDp;
  EXPECT_GE(NoticeStripBelow(banner).top, banner);
  EXPECT_LE(NoticeStripBelow(0).bottom, 40.f);
}

}  // namespace
}  // namespace sr
