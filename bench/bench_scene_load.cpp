// A scene file of 2,000 objects, three components each (a mesh, a button bound to another
// object, a component with references and a prize table), from file to wired objects.
// The budget for parse + build together is 30 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/runtime/Scene.h"
#include "engine/scenefile/SceneFile.h"
#include "platform/ComponentRegistry.h"
#include "platform/Mesh.h"
#include "platform/UI.h"

namespace sr {

// Stands in the generated file for a typical game component: two references to other objects, a
// numbered table and plain values, so each kind of field adds to the measured build.
class BenchLinks : public Component {
 public:
  Ref<SceneObject> next;
  Ref<Button> button;
  std::array<int, 4> Moneyprice{};
  float speed = 0;
  std::string label;
};

// The type name and field names here must match the keys ObjectJson writes; the table is fed by
// Moneyprice1 to Moneyprice4.
SR_REGISTER_COMPONENT(BenchLinks) {
  r.Field("next", &BenchLinks::next);
  r.Field("button", &BenchLinks::button);
  r.Numbered("Moneyprice", &BenchLinks::Moneyprice);
  r.Field("speed", &BenchLinks::speed);
  r.Field("label", &BenchLinks::label);
}

namespace {

// 200 roots plus 200 * 9 children gives the 2,000.
constexpr int kRoots = 200, kChildrenPerRoot = 9;  // 2,000 objects

// Returns one object whose button action, next and button fields all lead to nextPath; i sets the
// x position and the label's number. The text must end with the object's closing brace, because
// GenerateScene inserts children just before it.
std::string ObjectJson(const std::string& name, const std::string& nextPath, int i) {
  std::string n = std::to_string(i);
  return R"({"name": ")" + name + R"(", "position": [)" + n + R"(, 0, 1.5], "rotation": [0, 90, 0],
  "components": [
    {"type": "MeshRenderer", "shape": "box", "color": [0.2, 0.4, 0.6, 1]},
    {"type": "Button", "onClick": [{"target": "@)" +
         nextPath + R"(", "component": "Button", "method": "Click"}]},
    {"type": "BenchLinks", "next": "@)" +
         nextPath + R"(", "button": "@)" + nextPath + R"(:Button",
     "Moneyprice1": 100, "Moneyprice2": 200, "Moneyprice3": 300, "Moneyprice4": 400,
     "speed": 12.5, "label": "stage )" +
         n + R"("}]})";
}

// Every object points at the next root, forward in the file, so nothing can be wired early.
std::string GenerateScene() {
  std::string s = "{\"objects\": [\n";
  for (int r = 0; r < kRoots; ++r) {
    std::string root = "Root" + std::to_string(r);
    // The modulo closes the ring: Root198 points at Root199, and Root199 back at Root0, so every
    // path names an object that exists. A child points at the child with its own number under that
    // next root.
    std::string next = "Root" + std::to_string((r + 1) % kRoots);
    std::string children;
    for (int c = 0; c < kChildrenPerRoot; ++c)
      children +=
          (c ? ",\n" : "") + ObjectJson("Item" + std::to_string(c), next + "/Item" + std::to_string(c), c);
    std::string obj = ObjectJson(root, next, r);
    // size() - 1 is the position of the final brace, so the children array lands inside the object
    // as its last member.
    obj.insert(obj.size() - 1, ", \"children\": [" + children + "]");
    s += (r ? ",\n" : "") + obj;
  }
  return s + "]}";
}

// Written once per run and removed at exit.
struct GeneratedFile {
  // The process id keeps two runs at the same time from overwriting or deleting each other's file.
  std::string path = "/tmp/sr_bench_scene_" + std::to_string(getpid()) + ".json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a parser can open it.
  GeneratedFile() { std::ofstream(path) << GenerateScene(); }
  ~GeneratedFile() { std::remove(path.c_str()); }
};

const std::string& SceneFile() {
  // Built on the first call and shared by the three benchmarks. They call this before their loops,
  // so generating the text is not timed.
  static const GeneratedFile file;
  return file.path;
}

void ParseAndBuild(benchmark::State& state) {
  const std::string& file = SceneFile();
  size_t objects = 0;
  for (auto _ : state) {
    LoadError err;
    auto desc = ParseSceneFile(file, "/tmp", err);
    auto scene = std::make_unique<Scene>(0, "bench");
    // A failed parse leaves desc null and short-circuits the build; err then holds the reason from
    // whichever step failed.
    if (!desc || !BuildScene(*desc, *scene, err)) {
      state.SkipWithError(err.ToString().c_str());
      break;
    }
    // Read before desc is reset below.
    objects = desc->objectCount;
    state.PauseTiming();  // tearing the old scene down is not part of loading
    scene.reset();
    desc.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}

void ParseOnly(benchmark::State& state) {
  const std::string& file = SceneFile();
  for (auto _ : state) {
    LoadError err;
    auto desc = ParseSceneFile(file, "/tmp", err);
    if (!desc) {
      state.SkipWithError(err.ToString().c_str());
      break;
    }
    // Keeps the parse result from being optimized away. desc is freed at the end of each pass with
    // the clock running, so this time includes releasing it, unlike ParseAndBuild.
    benchmark::DoNotOptimize(desc);
  }
}

void BuildOnly(benchmark::State& state) {
  LoadError err;
  // Parsed once, outside the loop. Every iteration builds from this same description, so the loop
  // depends on BuildScene leaving it fit for reuse.
  auto desc = ParseSceneFile(SceneFile(), "/tmp", err);
  if (!desc) {
    state.SkipWithError(err.ToString().c_str());
    return;
  }
  for (auto _ : state) {
    auto scene = std::make_unique<Scene>(0, "bench");
    if (!BuildScene(*desc, *scene, err)) {
      state.SkipWithError(err.ToString().c_str());
      break;
    }
    state.PauseTiming();
    // Reset by hand while the clock is paused; left to the end of the scope, the destructor would
    // run in timed code.
    scene.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(ParseAndBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sr
