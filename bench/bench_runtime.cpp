// Cost of the runtime's per-frame dispatch: one frame with N ticking components, divided by N.
#include <benchmark/benchmark.h>

#include "engine/runtime/Runtime.h"
#include "platform/SceneObject.h"

namespace sr {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  void Update() { angle += 0.5f; }
};

void BM_UpdateDispatchPerComponent(benchmark::State& state) {
  Runtime rt;
  Scene& scene = rt.OpenEmptyScene("bench");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) scene.AddRoot(std::make_unique<SceneObject>("o"))->AddComponent<Spinner>();
  rt.Frame(1.0 / 60);  // start them
  for (auto _ : state) rt.Frame(1.0 / 60);
  // Reported per component: the whole frame's time (all steps, no services) over N.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatchPerComponent)->Arg(1000);

class Idle : public Component {};

void BM_IdleComponentsCostNothing(benchmark::State& state) {
  Runtime rt;
  Scene& scene = rt.OpenEmptyScene("bench");
  for (int i = 0; i < 1000; ++i) scene.AddRoot(std::make_unique<SceneObject>("o"))->AddComponent<Idle>();
  rt.Frame(1.0 / 60);
  for (auto _ : state) rt.Frame(1.0 / 60);
}
BENCHMARK(BM_IdleComponentsCostNothing);

}  // namespace
}  // namespace sr
