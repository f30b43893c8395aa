// The rival race's own cost: one frame of every component of a running five-car race without
// physics and rendering; and a whole race driven by the bot, headless, against real time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/ContentCheck.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/StoreService.h"
#include "modes/GameManager.h"
#include "platform/Content.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {
namespace {

std::string ScenesDir() { return std::string(STAGERUSH_SCENES_DIR); }

// The build index of the first circuit, from the content manifest; -1 with the error set.
int FirstCircuit(std::string& error) {
  if (!LoadContent(ScenesDir(), error)) return -1;
  const ContentCircuit* c = Content::Get().Circuit(1);
  if (!c) error = "the content manifest lists no circuit";
  return c ? c->index : -1;
}

void BM_RivalRaceGameLogicPerFrame(benchmark::State& state) {
  Runtime rt;
  StoreService store;
  std::string report, error;
  store.Open(":memory:", report);
  store.Install();
  PhysicsWorld physics;
  rt.AddSubsystem(&physics);
  rt.AddSubsystem(&store);
  if (!rt.LoadBuildList(ScenesDir(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  ProgressStore::SetInt("spawnpoint", 7);
  const int circuit = FirstCircuit(error);
  if (circuit < 0 || !rt.OpenScene(circuit, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 900; ++i) rt.Frame(1.0 / 60);  // past the countdown, the field strung out
  rt.RemoveSubsystem(&physics);
  for (auto _ : state) rt.Frame(1.0 / 60);
  state.counters["ticked_components"] = static_cast<double>(rt.tickedComponentCount());
}
BENCHMARK(BM_RivalRaceGameLogicPerFrame)->Unit(benchmark::kMicrosecond);

void BM_RivalRaceAgainstRealTime(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.store = ":memory:";
    std::string error;
    const int circuit = FirstCircuit(error);
    if (circuit < 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    o.scene = std::to_string(circuit);
    o.scenesDir = ScenesDir();
    o.ads = "off";
    o.presetInts = {{"spawnpoint", 7}};
    auto t0 = std::chrono::steady_clock::now();
    GameSession session(o);
    if (!session.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const double start = Time::timeExact();
    GameManager* gm = Scenes::FindComponent<GameManager>();
    while (gm && !gm->iswin && session.Step()) {
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += Time::timeExact() - start;
  }
  state.counters["times_real_time"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_RivalRaceAgainstRealTime)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace sr
