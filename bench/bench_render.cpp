// Frame time of a race-like scene at 1280x720 through the whole window path (scene walk, 3D
// passes, UI, swap): 2 km of road in 100 m pieces, 5 cars, 200 props, boost flames, speed
// lines and a 30-widget race HUD, the camera driving along the road. Run under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render
// The counters give the median and the 90th percentile frame in milliseconds.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <vector>

#include "../tests/scene_kit.h"
#include "engine/window/GameWindow.h"
#include "platform/Time.h"

namespace sr {
namespace {

using testkit::SceneKit;

void BuildRace(SceneKit& kit) {
  kit.Lighting();
  kit.Ground(4000);
  for (int piece = 0; piece < 20; ++piece) {
    auto road = kit.Road(100, 10, 4, piece * 100.f);
    auto* mr = kit.Obj("Road")->AddComponent<MeshRenderer>();
    mr->mesh = road;
    mr->color = {1, 1, 1, 1};
  }
  const Color paints[5] = {{0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.4f, 0.9f, 1}, {0.95f, 0.75f, 0.1f, 1},
                           {0.15f, 0.7f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 1}};
  for (int i = 0; i < 5; ++i) {
    Vec3 p = SceneKit::RoadPoint(20.f + i * 9) + Vec3{i % 2 ? 2.5f : -2.5f, 0, 0};
    SceneObject* car = kit.Car(i == 0 ? "car1(Clone)" : "rival", p, 0, paints[i]);
    if (i == 0) {
      SceneObject* exhaust = kit.Obj("Boost", car, {0, 0.5f, -2.1f});
      exhaust->AddComponent<ParticleEmitter>()->preset = "boost";
    }
  }
  for (int i = 0; i < 200; ++i) {
    float z = 10.f * i;
    Vec3 side = SceneKit::RoadPoint(z) + Vec3{(i % 2 ? 1.f : -1.f) * (9.f + (i * 7) % 13), 0, 0};
    if (i % 3 == 0) {
      SceneObject* tree = kit.Obj("Tree", nullptr, side);
      kit.Mesh(kit.Obj("Trunk", tree, {0, 1, 0}, {0.4f, 2, 0.4f}), "cylinder", {0.4f, 0.27f, 0.15f, 1});
      kit.Mesh(kit.Obj("Crown", tree, {0, 3.4f, 0}, {2.4f, 3.2f, 2.4f}), "cone", {0.15f, 0.45f, 0.2f, 1});
    } else if (i % 3 == 1) {
      kit.Mesh(kit.Obj("Rock", nullptr, side + Vec3{0, 0.4f, 0}, {1.6f, 0.9f, 1.2f}, {0, i * 37.f, 0}), "sphere",
               {0.5f, 0.5f, 0.52f, 1});
    } else {
      kit.Mesh(kit.Obj("Barrier", nullptr, side + Vec3{0, 0.5f, 0}, {0.5f, 1, 3}), "box", {0.9f, 0.2f, 0.2f, 1});
    }
  }
}

void BuildHud(SceneKit& kit) {
  SceneObject* canvas = kit.Canvas("DriveCanvas");
  const char* labels[] = {"1:23", "142 km/h", "2/5", "STAGE 7", "x3"};
  for (int i = 0; i < 5; ++i) {
    SceneObject* box = kit.Box("Info", canvas, {0, 0}, {130.f + i * 230, 50}, {210, 70});
    kit.Panel(box, {0.05f, 0.07f, 0.12f, 0.75f}, 14);
    kit.Label(kit.Rect("Text", box, {0, 0}, {1, 1}, {0, 0}, {0, 0}), labels[i], 34);
  }
  const char* buttons[] = {"<", ">", "GAS", "BRAKE", "BOOST", "REWIND", "II"};
  for (int i = 0; i < 7; ++i)
    kit.LabelledButton("Button", canvas, {0, 1}, {100.f + i * 170, -100}, {150, 130}, buttons[i]);
  SceneObject* bar = kit.Box("Boost", canvas, {0.5f, 1}, {0, -230}, {500, 30});
  bar->AddComponent<ProgressBar>()->value = 0.6f;
}  // 5 panels + 5 labels + 7 buttons + 7 captions + 1 bar = 25 widget objects, plus the canvas ...

// One window for every benchmark and repetition: opening one per run could fail under load in
// one repetition only, and the library cannot aggregate a partial set.
struct RaceBench {
  Runtime rt;
  GameWindow window;
  SceneKit kit{rt};
  Camera* cam = nullptr;
  bool Open(std::string& message) {
    if (!window.Create({1280, 720, false, false, false}, message)) return false;
    window.AddTo(rt);
    rt.OpenEmptyScene("race");
    BuildRace(kit);
    BuildHud(kit);
    // ... and four lap markers bring the HUD to 30 widgets.
    SceneObject* canvas = rt.activeScene()->FindPath("DriveCanvas");
    for (int i = 0; i < 4; ++i) kit.Panel(kit.Box("Lap", canvas, {1, 0}, {-40.f - i * 40, 130}, {30, 30}), {1, 0.8f, 0.1f, 1}, 15);
    cam = kit.MainCamera({0, 4, 0}, {0, 1, 10});
    SceneObject* speed = kit.Obj("Speedlines", &cam->object(), {0, 0, 0});
    speed->AddComponent<ParticleEmitter>()->preset = "speedlines";
    return true;
  }
};

RaceBench* g_bench = nullptr;

void BM_RaceFrame(benchmark::State& state) {
  Quality::SetLevel(static_cast<int>(state.range(0)));
  RaceBench& b = *g_bench;
  Camera* cam = b.cam;
  cam->transform().SetLocalPosition(SceneKit::RoadPoint(0) + Vec3{0, 3.5f, 0});
  cam->transform().LookAt(SceneKit::RoadPoint(14) + Vec3{0, 1, 0});
  for (int i = 0; i < 30; ++i) b.rt.Frame(1.0 / 60);  // warm up: meshes uploaded, particles flowing
  if (const char* png = std::getenv("STAGERUSH_BENCH_PNG")) {
    std::string err;
    b.window.SaveScreenshot(png, err);
  }
  std::vector<double> ms;
  float z = 0;
  for (auto _ : state) {
    z = z > 1900 ? 0 : z + 1.5f;
    Vec3 eye = SceneKit::RoadPoint(z) + Vec3{0, 3.5f, 0};
    cam->transform().SetLocalPosition(eye);
    cam->transform().LookAt(SceneKit::RoadPoint(z + 14) + Vec3{0, 1, 0});
    auto t0 = std::chrono::steady_clock::now();
    b.rt.Frame(1.0 / 60);
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return;
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}
BENCHMARK(BM_RaceFrame)->Arg(3)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace sr

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  sr::RaceBench bench;
  std::string message;
  if (!bench.Open(message)) {
    std::fprintf(stderr, "bench_render: no window (%s); run it under xvfb-run -a -s \"-screen 0 1280x720x24\"\n",
                 message.c_str());
    return 1;
  }
  sr::g_bench = &bench;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
