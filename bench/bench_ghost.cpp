// Ghost costs: what recording adds to each physics step, encoding a 90 s run, and the size of
// the row that run stores.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/SceneObject.h"
#include "race/GhostCodec.h"

namespace {

constexpr int kSteps = 4500;  // 90 s at 0.02 s

// A car on gentle bends at 30-55 m/s over small bumps: the steady drive the codec is built for,
// so its size is what a real stage stores, not a worst case.
std::vector<sr::GhostPose> NinetySecondRun() {
  std::vector<sr::GhostPose> run;
  float heading = 0;
  sr::Vec3 p{12, 0.6f, -40};
  for (int i = 0; i < kSteps; ++i) {
    float t = i * 0.02f;
    float speed = 42 + 13 * std::sin(t * 0.3f);
    heading += 0.02f * 0.35f * std::sin(t * 0.21f);
    p = p + sr::Vec3{std::sin(heading), 0, std::cos(heading)} * (speed * 0.02f);
    p.y = 0.6f + 0.05f * std::sin(t * 7) + 3 * std::sin(t * 0.05f);
    sr::Quat q = sr::Quat::AxisAngle({0, 1, 0}, heading) * sr::Quat::AxisAngle({0, 0, 1}, 0.04f * std::sin(t * 5));
    run.push_back({p, q});
  }
  return run;
}

// The recorder's own work per step: the car's world pose read through its transform and
// appended to a run that starts empty, so the vector's growth is paid as it is in a race.
void BM_RecordStep(benchmark::State& state) {
  sr::SceneObject car("PlayerCar");
  car.transform().SetLocalPosition({12, 0.6f, -40});
  car.transform().SetLocalRotation(sr::Quat::AxisAngle({0, 1, 0}, 0.3f));
  for (auto _ : state) {
    std::vector<sr::GhostPose> recording;
    for (int i = 0; i < kSteps; ++i) {
      recording.push_back({car.transform().position(), car.transform().rotation()});
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(recording.data());
  }
  state.counters["per_step"] =
      benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordStep);

void BM_Encode90s(benchmark::State& state) {
  auto run = NinetySecondRun();
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = sr::GhostCodec::Encode(run);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / kSteps;
}
BENCHMARK(BM_Encode90s)->Unit(benchmark::kMicrosecond);

}  // namespace
