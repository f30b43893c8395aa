// CPU cost of the UI per frame with 100 widgets: laying out the canvas, hit-testing a pointer
// and building the ImGui draw lists (no GL: this is the part that runs on the game's thread).
//   build/bench/bench_ui
#include <benchmark/benchmark.h>

#include <imgui.h>

#include "../tests/scene_kit.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"

namespace sr {
namespace {

using testkit::SceneKit;

// 100 widgets: 25 buttons with captions (50), 20 panels, 10 labels, 8 sliders, 5 bars,
// 4 text fields and 3 icons.
void BuildMenu(SceneKit& kit) {
  SceneObject* canvas = kit.Canvas("Canvas");
  for (int i = 0; i < 20; ++i) kit.Panel(kit.Box("Panel", canvas, {0, 0}, {40.f + i * 60, 40}, {50, 50}), {0.1f, 0.12f, 0.2f, 0.9f});
  for (int i = 0; i < 25; ++i)
    kit.LabelledButton("Button", canvas, {0, 0}, {120.f + (i % 5) * 250, 140.f + (i / 5) * 90}, {220, 70}, "STAGE " + std::to_string(i + 1));
  for (int i = 0; i < 10; ++i)
    kit.Label(kit.Box("Label", canvas, {0, 0}, {140.f + (i % 5) * 250, 600.f + (i / 5) * 40}, {240, 36}), "Money 12345", 26, {1, 0.85f, 0.2f, 1});
  for (int i = 0; i < 8; ++i) kit.Box("Slider", canvas, {1, 0}, {-200, 80.f + i * 50}, {300, 36})->AddComponent<Slider>()->value = 0.1f * i;
  for (int i = 0; i < 5; ++i) kit.Box("Bar", canvas, {0, 1}, {200, -40.f - i * 30}, {300, 20})->AddComponent<ProgressBar>()->value = 0.2f * i;
  for (int i = 0; i < 4; ++i) kit.Box("Field", canvas, {1, 1}, {-200, -60.f - i * 70}, {300, 60})->AddComponent<InputField>()->text = "Player";
  const char* icons[] = {"wheel", "star", "coin"};
  for (int i = 0; i < 3; ++i) {
    Image* im = kit.Panel(kit.Box("Icon", canvas, {0.5f, 1}, {-100.f + i * 100, -60}, {80, 80}), {1, 0.8f, 0.2f, 1});
    im->sprite = icons[i];
  }
}

void BM_UiBuildAndDraw100Widgets(benchmark::State& state) {
  Runtime rt;
  SceneKit kit{rt};
  rt.OpenEmptyScene("menu");
  BuildMenu(kit);
  UiContext ui;
  UiPainter painter(ui.fonts());
  UiLayout layout;
  UiPaintState st;
  size_t widgets = 0;
  for (auto _ : state) {
    layout.Build(rt.activeScene(), {1280, 720});
    benchmark::DoNotOptimize(layout.HitTest({640, 360}));
    ui.BeginFrame(1280, 720, 1.f / 60);
    painter.Paint(layout, *ui.drawList(), st);
    ImDrawData* data = ui.EndFrame();
    benchmark::DoNotOptimize(data->TotalVtxCount);
    widgets = layout.nodes().size() - 1;
  }
  state.counters["ui_objects"] = static_cast<double>(widgets);
}
BENCHMARK(BM_UiBuildAndDraw100Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sr
