// The window draws what a player would see: sky, lit meshes, shadows, and UI on top, with the
// label's text inside its rectangle; input pushed through SDL reaches buttons and the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "../scene_kit.h"
#include "../temp_folder.h"
#include "engine/input/InputState.h"
#include "engine/render/RenderWarmup.h"
#include "engine/render/Renderer.h"
#include "engine/window/GameWindow.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace sr {
namespace {

using testkit::SceneKit;

struct Rgb {
  int r, g, b;
};
Rgb At(const Picture& p, int x, int y) {
  const uint8_t* px = p.at(x, y);
  return {px[0], px[1], px[2]};
}
bool IsWhite(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// Counts pixels in [x0,x1) x [y0,y1) that satisfy pred.
template <class Pred> int Count(const Picture& p, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) n += pred(At(p, x, y)) ? 1 : 0;
  return n;
}

class RenderScene : public ::testing::Test {
 protected:
  void SetUp() override {
    InputState::Get().Reset();
    std::string message;
    ASSERT_TRUE(window.Create({1280, 720, false, false, false}, message)) << message;
    window.AddTo(rt);
    rt.OpenEmptyScene("fixture");
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
  }

  // The race view and a pause panel with a title label and a button.
  void BuildFixture() {
    kit.Lighting();
    kit.Ground();
    mainCamera = kit.MainCamera({0, 4.5f, -11}, {0, 1, 4});
    kit.Car("car1(Clone)", {0, 0, 2}, 20, {0.85f, 0.1f, 0.1f, 1});
    kit.Car("rival", {-5, 0, 14}, -10, {0.1f, 0.4f, 0.9f, 1});
    SceneObject* canvas = kit.Canvas("Canvas");
    panel = kit.Box("Panel", canvas, {0.5f, 0.5f}, {0, -150}, {560, 220});
    kit.Panel(panel, {0.1f, 0.12f, 0.2f, 0.92f}, 24);
    label = kit.Rect("Title", panel, {0, 0}, {1, 0.5f}, {20, 10}, {-20, 0});
    kit.Label(label, "PAUSED", 56);
    button = kit.LabelledButton("ResumeButton", panel, {0.5f, 1}, {0, -55}, {300, 80}, "RESUME");
  }

  std::string Keep(const Picture& p, const std::string& name) {
    std::string dir = std::getenv("STAGERUSH_TEST_PNG_DIR") ? std::getenv("STAGERUSH_TEST_PNG_DIR") : ::testing::TempDir();
    std::string path = dir + "/" + name;
    std::string err;
    EXPECT_TRUE(WritePng(p, path, err)) << err;
    return path;
  }

  void PushMouse(Uint32 type, float canvasX, float canvasY) {
    SDL_Event e{};
    e.type = type;
    int x = static_cast<int>(canvasX * Screen::scale()), y = static_cast<int>(canvasY * Screen::scale());
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }

  void PushFinger(Uint32 type, SDL_FingerID id, float canvasX, float canvasY) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = canvasX / Screen::width();
    e.tfinger.y = canvasY / Screen::height();
    SDL_PushEvent(&e);
  }

  Runtime rt;
  GameWindow window;
  SceneKit kit{rt};
  SceneObject *panel = nullptr, *label = nullptr;
  Button* button = nullptr;
  Camera* mainCamera = nullptr;
};

TEST_F(RenderScene, FixtureShowsSkyCarsAndLabelTextInsideItsRectangle) {
  BuildFixture();
  Frames(3);
  Picture p = window.Capture();
  Keep(p, "fixture.png");
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);

  // Not blank: the picture holds many distinct colours.
  std::set<int> colours;
  for (int y = 0; y < p.height; y += 7)
    for (int x = 0; x < p.width; x += 7) {
      Rgb c = At(p, x, y);
      colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
  EXPECT_GT(colours.size(), 60u);

  // Sky above: blue dominates at the top edge, brighter towards the horizon.
  Rgb top = At(p, 640, 4);
  EXPECT_GT(top.b, top.r + 40);
  // The red car stands in the middle of the view, lit.
  int red = Count(p, 440, 330, 840, 600, [](Rgb c) { return c.r > 120 && c.g < 70 && c.b < 70; });
  EXPECT_GT(red, 1500);

  // The label's white text lies inside the label's rectangle, not around it.
  auto* r = label->GetComponent<RectTransform>();
  int x0 = static_cast<int>(r->rectMin().x), y0 = static_cast<int>(r->rectMin().y);
  int x1 = static_cast<int>(r->rectMax().x), y1 = static_cast<int>(r->rectMax().y);
  int inside = Count(p, x0, y0, x1, y1, IsWhite);
  EXPECT_GT(inside, 400) << "no text drawn in " << x0 << "," << y0 << " - " << x1 << "," << y1;
  auto* pr = panel->GetComponent<RectTransform>();
  int aboveAndBeside = Count(p, static_cast<int>(pr->rectMin().x) + 4, static_cast<int>(pr->rectMin().y) + 2,
                             static_cast<int>(pr->rectMax().x) - 4, y0 - 1, IsWhite);
  EXPECT_LT(aboveAndBeside, 10);
  // The text is centred: as much ink left of the middle as right of it, within a margin.
  int left = Count(p, x0, y0, (x0 + x1) / 2, y1, IsWhite), right = Count(p, (x0 + x1) / 2, y0, x1, y1, IsWhite);
  EXPECT_NEAR(left, right, (left + right) * 0.25);
}

TEST_F(RenderScene, ClickThroughSdlRunsTheBindingAndHoldButtonsSeeDownAndUp) {
  BuildFixture();
  int clicks = 0, downs = 0, ups = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->onPointerDown.AddListener([&] { ++downs; });
  button->onPointerUp.AddListener([&] { ++ups; });
  Frames(1);
  Vec2 c = button->object().GetComponent<RectTransform>()->rectCenter();

  PushMouse(SDL_MOUSEMOTION, c.x, c.y);
  PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
  Frames(1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->pressed());
  EXPECT_FALSE(Input::GetMouseButton(0)) << "a press the UI took must not reach the game";
  Frames(5);  // held: no repeats
  EXPECT_EQ(downs, 1);
  PushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
  Frames(1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);

  // Released outside: pointer-up, but no click.
  PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
  Frames(1);
  PushMouse(SDL_MOUSEMOTION, c.x + 400, c.y);
  PushMouse(SDL_MOUSEBUTTONUP, c.x + 400, c.y);
  Frames(1);
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(RenderScene, ResizedWindowKeepsAnchoredUiInPlace) {
  SceneObject* canvas = kit.Canvas("Canvas");
  // A pause button 30 px in from the top-right corner, and a bar stretched along the bottom.
  SceneObject* corner = kit.Rect("Pause", canvas, {1, 0}, {1, 0}, {-130, 30}, {-30, 130});
  kit.Panel(corner, {1, 0.8f, 0, 1}, 12);
  SceneObject* bar = kit.Rect("Bar", canvas, {0, 1}, {1, 1}, {40, -60}, {-40, -20});
  kit.Panel(bar, {0, 0.8f, 1, 1}, 8);

  struct Case {
    int w, h;
  };
  for (Case size : {Case{1280, 720}, Case{960, 720}, Case{1600, 720}, Case{800, 600}}) {
    window.Resize(size.w, size.h);
    Frames(2);
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    ASSERT_EQ(window.pixelWidth(), size.w);
    float s = Screen::scale();
    auto* r = corner->GetComponent<RectTransform>();
    EXPECT_NEAR(Screen::width() - r->rectMax().x, 30, 0.01);
    EXPECT_NEAR(r->rectMin().y, 30, 0.01);
    auto* b = bar->GetComponent<RectTransform>();
    EXPECT_NEAR(b->rectMax().x - b->rectMin().x, Screen::width() - 80, 0.01);
    Picture p = window.Capture();
    ASSERT_EQ(p.width, size.w);
    // The yellow square sits at its corner on screen, whatever the aspect.
    Rgb c = At(p, static_cast<int>(size.w - 80 * s), static_cast<int>(80 * s));
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 150);
    EXPECT_LT(c.b, 80);
    Rgb under = At(p, size.w / 2, static_cast<int>(size.h - 40 * s));
    EXPECT_GT(under.b, 200);
    EXPECT_LT(under.r, 60);
  }
}

TEST_F(RenderScene, TwoFingerTouchReachesTheGameAsTwoTouches) {
  BuildFixture();
  Frames(1);
  PushFinger(SDL_FINGERDOWN, 501, 200, 600);
  PushFinger(SDL_FINGERDOWN, 502, 1100, 620);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 200, 1);
  EXPECT_NEAR(Input::GetTouch(1).position.y, 620, 1);
  EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);

  PushFinger(SDL_FINGERMOTION, 502, 1060, 620);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_NEAR(Input::GetTouch(1).deltaPosition.x, -40, 1);

  // A third finger on the button belongs to the UI; the game still sees two.
  Vec2 c = button->object().GetComponent<RectTransform>()->rectCenter();
  PushFinger(SDL_FINGERDOWN, 503, c.x, c.y);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(button->pressed());

  PushFinger(SDL_FINGERUP, 501, 200, 600);
  PushFinger(SDL_FINGERUP, 502, 1060, 620);
  PushFinger(SDL_FINGERUP, 503, c.x, c.y);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 2);  // lifted this frame: still reported, as Ended
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(button->pressed());
}

TEST_F(RenderScene, ARearViewWithAHigherDepthDrawsOverTheMainViewInItsRectangle) {
  BuildFixture();
  panel->SetActive(false);
  // Looking up from behind the cars: mostly sky, which this camera clears to magenta.
  SceneObject* rearObj = kit.Obj("RearCamera", nullptr, {0, 3, 30}, {1, 1, 1}, {-35, 180, 0});
  auto* rear = rearObj->AddComponent<Camera>();
  rear->depth = 5;
  rear->viewportMin = {0.7f, 0.05f};
  rear->viewportMax = {0.95f, 0.3f};
  rear->clearFlags = "color";
  rear->backgroundColor = {1, 0, 1, 1};
  rear->orthographic = true;
  rear->orthographicSize = 2;
  Frames(2);
  Picture p = window.Capture();
  Keep(p, "rear-view.png");
  auto magenta = [](Rgb c) { return c.r > 230 && c.g < 30 && c.b > 230; };
  // Inside its rectangle the rear camera's clear colour shows round what it sees; outside, none.
  int inside = Count(p, 896, 36, 1216, 216, magenta);
  EXPECT_GT(inside, 320 * 180 / 3);
  EXPECT_EQ(Count(p, 0, 0, 1280, 30, magenta) + Count(p, 0, 222, 1280, 720, magenta), 0);
  EXPECT_EQ(window.renderStats().cameras, 2);
  // With the rear camera lower than the main one, the main view paints over it, so the rear
  // one is not drawn at all; a main view that only clears depth leaves it showing.
  rear->depth = -5;
  Frames(1);
  EXPECT_EQ(Count(window.Capture(), 896, 36, 1216, 216, magenta), 0);
  EXPECT_EQ(window.renderStats().cameras, 1);
  mainCamera->clearFlags = "depth";
  Frames(1);
  EXPECT_GT(Count(window.Capture(), 896, 36, 1216, 216, magenta), 320 * 180 / 3);
  EXPECT_EQ(window.renderStats().cameras, 2);
}

// The dome and the sun's disc are drawn by different programs: looking straight at the sun,
// its disc is a small bright spot on the sky, and nothing of it shows looking away.
TEST_F(RenderScene, TheSunsDiscIsASmallBrightSpotWhereTheSunIs) {
  kit.Lighting();
  Vec3 toward = Normalize(Vec3{0.45f, 0.8f, -0.35f});  // against the default sun's light
  SceneObject* eye = kit.Obj("Eye", nullptr, {0, 2, 0});
  eye->transform().LookAt(Vec3{0, 2, 0} + toward * 10);
  eye->AddComponent<Camera>();
  Frames(2);
  Picture p = window.Capture();
  Keep(p, "sun.png");
  Rgb centre = At(p, 640, 360), away = At(p, 640, 160);
  EXPECT_TRUE(IsWhite(centre)) << centre.r << " " << centre.g << " " << centre.b;
  EXPECT_LT(away.r, centre.r - 30);
  EXPECT_LT(Count(p, 0, 0, 1280, 720, IsWhite), 1280 * 720 / 50);  // a disc, not the sky
  eye->transform().LookAt(Vec3{0, 2, 0} - toward * 10);
  Frames(1);
  EXPECT_EQ(Count(window.Capture(), 0, 0, 1280, 720, IsWhite), 0);
}

// Textured and plain meshes are drawn by different programs: a mesh whose own vertices name a
// texture must still get it when its renderer names none.
TEST_F(RenderScene, ATextureShowsWhetherTheRendererOrTheMeshVerticesNameIt) {
  kit.Lighting();
  kit.MainCamera({0, 15, -8}, {0, 0, 0});
  auto quad = std::make_shared<MeshData>();
  quad->positions = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
  quad->indices = {0, 2, 1, 0, 3, 2};
  quad->textures.assign(4, SurfaceTexture::Chequer);
  MeshRenderer* own = kit.Mesh(kit.Obj("OwnTexture", nullptr, {-7, 0, 0}), "box", {1, 1, 1, 1});
  own->mesh = quad;
  MeshRenderer* named = kit.Mesh(kit.Obj("NamedTexture", nullptr, {7, 0, 0}, {6, 1, 6}), "plane", {1, 1, 1, 1});
  named->texture = "chequer";
  kit.Mesh(kit.Obj("Plain", nullptr, {0, 0, 0}, {6, 1, 6}), "plane", {1, 1, 1, 1});
  for (MeshRenderer* m : {own, named}) m->textureScale = {1, 1};
  Frames(2);
  Picture p = window.Capture();
  Keep(p, "textured-and-plain.png");
  auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; };
  auto light = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  // The chequer's dark and light squares on both outer quads (which side is which depends on
  // the view's handedness, so both are textured); the plain one in the middle is all light.
  for (int x : {384, 896}) {
    EXPECT_GT(Count(p, x - 50, 330, x + 50, 390, dark), 300) << "quad at x " << x;
    EXPECT_GT(Count(p, x - 50, 330, x + 50, 390, light), 300) << "quad at x " << x;
  }
  EXPECT_EQ(Count(p, 590, 330, 690, 390, dark), 0);
  EXPECT_EQ(Count(p, 590, 330, 690, 390, light), 100 * 60);
}

// A road-sized mesh is sent in pieces, only those in view: here a 2 km strip, turned and
// scaled by its object, seen from its middle, first one way and then the other.
TEST_F(RenderScene, ALongMeshSendsOnlyThePiecesInViewAndStillShowsWhole) {
  kit.Lighting();
  Camera* cam = kit.MainCamera({0, 6, 0}, {0, 0, 40});
  auto strip = std::make_shared<MeshData>();
  constexpr int kQuads = 2000;  // along x in its own space, 1 m apart, 2 m wide
  for (int i = 0; i <= kQuads; ++i) {
    float x = static_cast<float>(i - kQuads / 2);
    strip->positions.insert(strip->positions.end(), {{x, 0, -1}, {x, 0, 1}});
  }
  for (uint32_t i = 0; i < kQuads; ++i) {
    uint32_t a = 2 * i;
    strip->indices.insert(strip->indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  // Turned so its length runs along z: pieces must be culled where the object puts them, not
  // where its own space has them.
  MeshRenderer* m = kit.Mesh(kit.Obj("Strip", nullptr, {0, 0, 0}, {1, 1, 1}, {0, -90, 0}), "box", {1, 0.9f, 0, 1});
  m->mesh = strip;
  m->unlit = true;
  auto yellow = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 60; };
  for (float ahead : {40.f, -40.f}) {
    SCOPED_TRACE(ahead);
    cam->transform().LookAt({0, 0, ahead});
    Frames(1);
    // What lies within the far plane (525 m at the default draw distance) one way, and at most
    // a piece (128 m) more at each end and round the eye.
    int sent = window.renderStats().meshTriangles;
    EXPECT_GE(sent, 525 * 2) << "pieces in view were left out";
    EXPECT_LE(sent, 525 * 2 + 3 * 256) << "pieces out of view were sent";
    Picture p = window.Capture();
    Keep(p, ahead > 0 ? "long-mesh-ahead.png" : "long-mesh-behind.png");
    // Under the camera and all the way to the far plane near the horizon, it is drawn.
    EXPECT_EQ(Count(p, 600, 620, 680, 720, yellow), 80 * 100);
    int top = 0;
    while (top < 720 && !yellow(At(p, 640, top))) ++top;
    EXPECT_LT(top, 290) << "the far part of the strip is missing";
  }
}

// A long mesh with a coarse copy sends the copy for its far sections and still shows whole;
// a copy that doesn't pair up with the sections is ignored. A 500 m strip ahead of the eye,
// sections of 20 m; the copy has 4 m quads.
TEST_F(RenderScene, ALongMeshSendsItsCoarseCopyFarAway) {
  kit.Lighting();
  kit.MainCamera({0, 6, 0}, {0, 0, 40});
  auto strip = [](int step, int sections) {
    auto m = std::make_shared<MeshData>();
    constexpr int kLength = 500;
    for (int z = 0; z <= kLength; z += step) m->positions.insert(m->positions.end(), {{-1, 0, float(z - 20)}, {1, 0, float(z - 20)}});
    for (uint32_t i = 0; i < static_cast<uint32_t>(kLength / step); ++i) {
      if (i % (20 / step) == 0 && m->sections.size() < static_cast<size_t>(sections)) m->sections.push_back(static_cast<uint32_t>(m->indices.size()));
      uint32_t a = 2 * i;
      m->indices.insert(m->indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return m;
  };
  MeshRenderer* r = kit.Mesh(kit.Obj("Strip", nullptr, {0, 0, 0}), "box", {1, 0.9f, 0, 1});
  r->unlit = true;
  auto yellow = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 60; };
  struct Case {
    const char* what;
    int farSections;
    int sentAtMost, sentAtLeast;
  };
  // 25 sections (the first behind the eye): within 100 m and a section 40 triangles each, beyond 10.
  for (Case c : {Case{"paired", 25, 8 * 40 + 17 * 10, 4 * 40 + 18 * 10}, Case{"unpaired", 24, 1000, 24 * 40}}) {
    SCOPED_TRACE(c.what);
    auto near = strip(1, 25);
    near->far = strip(4, c.farSections);
    near->farFrom = 100;
    r->mesh = near;
    Frames(1);
    int sent = window.renderStats().meshTriangles;
    EXPECT_LE(sent, c.sentAtMost);
    EXPECT_GE(sent, c.sentAtLeast);
    Picture p = window.Capture();
    EXPECT_EQ(Count(p, 600, 620, 680, 720, yellow), 80 * 100);
    int top = 0;
    while (top < 720 && !yellow(At(p, 640, top))) ++top;
    EXPECT_LT(top, 300) << "the far part of the strip is missing";
    for (int y = top; y < 720; ++y) ASSERT_TRUE(yellow(At(p, 640, y))) << "a gap at row " << y;
  }
}

// A mesh marked as not readable gives its arrays up once the renderer has its copy, and is
// drawn on as before.
TEST_F(RenderScene, AMeshNotReadableIsFreedOnceUploadedAndStillDrawn) {
  kit.Lighting();
  kit.MainCamera({0, 6, 0}, {0, 0, 40});
  auto quad = std::make_shared<MeshData>();
  quad->positions = {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 200}, {1, 0, 200}};
  quad->indices = {0, 1, 2, 2, 1, 3};
  quad->readable = false;
  MeshRenderer* r = kit.Mesh(kit.Obj("Quad", nullptr, {0, 0, 0}), "box", {1, 0.9f, 0, 1});
  r->unlit = true;
  r->mesh = quad;
  auto yellow = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 60; };
  for (int frame = 0; frame < 2; ++frame) {
    Frames(1);
    EXPECT_TRUE(quad->positions.empty() && quad->indices.empty()) << "frame " << frame;
    EXPECT_EQ(Count(window.Capture(), 600, 620, 680, 720, yellow), 80 * 100) << "frame " << frame;
  }
}

// The warm-up must really draw its passes, or the first race frame compiles them instead.
TEST_F(RenderScene, TheWarmUpDrawsEveryMeshItCarries) {
  Renderer renderer;
  RenderWarmup warmup;
  int drawn = 0, shadows = 0;
  for (size_t i = 0; i < warmup.steps(); ++i) {
    EXPECT_EQ(warmup.Step(renderer), i + 1 == warmup.steps()) << "step " << i;
    EXPECT_EQ(renderer.stats().cameras, 1) << "step " << i;
    EXPECT_EQ(renderer.stats().drawn, renderer.stats().items) << "step " << i;
    drawn += renderer.stats().drawn;
    shadows += renderer.stats().shadows;
  }
  EXPECT_EQ(drawn, 4);  // plain, shadowed, textured and see-through
  EXPECT_EQ(shadows, 1);
  EXPECT_TRUE(warmup.Step(renderer)) << "a finished warm-up stays finished";
  // At a scene change the passes left are drawn at once.
  RenderWarmup atChange;
  atChange.Step(renderer);
  atChange.Finish(renderer);
  EXPECT_TRUE(atChange.Step(renderer));
}

// A see-through button is drawn in bands, each layer cut to its band; down the face no row may
// jump from the one above it where a band or a cut meets the next (the face's own gradient and
// its light top edge aside).
TEST_F(RenderScene, ASeeThroughButtonShowsNoSeamWhereItsBandsMeet) {
  Camera* cam = kit.MainCamera({0, 4, -10}, {0, 0, 0});
  cam->clearFlags = "color";
  cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
  SceneObject* canvas = kit.Canvas("Canvas");
  Button* b = kit.LabelledButton("Ghost", canvas, {0.5f, 0.5f}, {0, 0}, {320, 200}, "", {0.2f, 0.5f, 0.9f, 0.6f});
  Frames(2);
  Picture p = window.Capture();
  Keep(p, "see-through-button.png");
  auto* rt = b->object().GetComponent<RectTransform>();
  int top = static_cast<int>(rt->rectMin().y * Screen::scale()), bottom = static_cast<int>(rt->rectMax().y * Screen::scale());
  int shine = top + static_cast<int>((bottom - top) * 0.42f);  // the light top edge ends here
  // Down the middle, below the lip's and shadow's top edges; and down the left edge, between
  // the rounded corners of every layer (the lip and shadow hang 9 px lower).
  struct Column {
    int x, from, to;
  };
  int r = static_cast<int>(b->cornerRadius * Screen::scale());
  int left = static_cast<int>(rt->rectMin().x * Screen::scale()) + 1;
  for (Column c : {Column{640, top + 12, bottom - 3}, Column{left, top + 9 + r + 2, bottom - r - 2}}) {
    int x = c.x;
    for (int y = c.from; y < c.to; ++y) {
      if (std::abs(y - shine) < 3) continue;
      Rgb a = At(p, x, y), c = At(p, x, y + 1);
      int jump = std::max({std::abs(a.r - c.r), std::abs(a.g - c.g), std::abs(a.b - c.b)});
      EXPECT_LE(jump, 3) << "seam at x " << x << ", y " << y;
    }
  }
}

TEST_F(RenderScene, QualityLevelsApplyAtOnce) {
  BuildFixture();
  panel->SetActive(false);
  Frames(2);
  struct Level {
    int level;
    bool shadows;
  };
  int darkAt3 = -1;
  for (Level l : {Level{3, true}, Level{0, false}, Level{5, true}}) {
    SCOPED_TRACE(l.level);
    Quality::SetLevel(l.level);
    Picture p = window.Capture();
    Keep(p, "quality" + std::to_string(l.level) + ".png");
    EXPECT_EQ(p.width, 1280) << "the window keeps its size; only the 3D view renders smaller";
    // The blob shadow darkens the ground just below and beside the car's body.
    int dark = Count(p, 540, 440, 720, 475, [](Rgb c) { return c.g < 110 && c.r < 80 && c.g > c.r; });
    if (l.level == 3) darkAt3 = dark;
    if (!l.shadows) EXPECT_LT(dark, darkAt3 / 4);
    else EXPECT_GT(dark, 300);
    // Effects thin out with the level: the same burst spawns fewer particles at 0 than at 5.
    SceneObject* fx = kit.Obj("Confetti", nullptr, {-20, 0, 40});
    auto* e = fx->AddComponent<ParticleEmitter>();
    e->preset = "finish";
    e->Play();
    EXPECT_EQ(e->particles().size(), l.level == 0 ? 30u : l.level == 3 ? 96u : 120u);
    fx->SetActive(false);
  }
  Quality::SetLevel(3);
}

TEST_F(RenderScene, F12SavesAPictureIntoTheDataFolderAndF11GoesFullscreen) {
  namespace fs = std::filesystem;
  testkit::TempFolder folder;
  const fs::path data = folder.path() / "xdg-data";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  EXPECT_EQ(GameWindow::DataFolder(), (data / "stagerush").string());
  BuildFixture();
  window.Resize(960, 540);
  Frames(1);
  auto key = [](SDL_Scancode sc, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  };
  key(SDL_SCANCODE_F12);
  Frames(1);
  int pictures = 0;
  for (auto& f : fs::directory_iterator(data / "stagerush")) pictures += f.path().extension() == ".png";
  EXPECT_EQ(pictures, 1);
  EXPECT_FALSE(Input::GetKeyDown(Key::F12)) << "the window keeps its own keys";

  ASSERT_FALSE(window.fullscreen());
  key(SDL_SCANCODE_F11);
  Frames(1);
  EXPECT_TRUE(window.fullscreen());
  for (int i = 0; i < 50 && window.pixelWidth() != 1280; ++i) {
    SDL_Delay(20);
    Frames(1);
  }
  EXPECT_EQ(window.pixelWidth(), 1280) << "fullscreen fills the 1280x720 screen";
  key(SDL_SCANCODE_RETURN, KMOD_LALT);
  Frames(1);
  EXPECT_FALSE(window.fullscreen()) << "Alt+Enter goes back to a window";
  EXPECT_FALSE(Input::GetKeyDown(Key::Enter)) << "and does not press Enter in the game";
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace sr
