// The chapter race's own cost: one frame of every game component of a running stage, without
// physics and rendering; and a whole stage driven by the bot, headless, against real time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/ContentCheck.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/StoreService.h"
#include "frontend/PLay.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "race/GameManagerForChapter.h"

namespace sr {
namespace {

std::string ScenesDir() { return std::string(STAGERUSH_SCENES_DIR); }

constexpr int kStage = 7;

void BM_ChapterGameLogicPerFrame(benchmark::State& state) {
  Runtime rt;
  StoreService store;
  std::string report, error;
  store.Open(":memory:", report);
  store.Install();
  PhysicsWorld physics;
  rt.AddSubsystem(&physics);
  rt.AddSubsystem(&store);
  if (!rt.LoadBuildList(ScenesDir(), error) || !LoadContent(ScenesDir(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int chapter = rt.IndexOf(PLay::ChapterOf(kStage));
  ProgressStore::SetInt("spawnpoint", kStage);
  ProgressStore::SetInt("scene", chapter);
  if (!rt.OpenScene(chapter, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 420; ++i) rt.Frame(1.0 / 60);  // past the countdown: everything running
  rt.RemoveSubsystem(&physics);
  for (auto _ : state) rt.Frame(1.0 / 60);
  state.counters["ticked_components"] = static_cast<double>(rt.tickedComponentCount());
}
BENCHMARK(BM_ChapterGameLogicPerFrame)->Unit(benchmark::kMicrosecond);

void BM_AutoplayedStageAgainstRealTime(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.store = ":memory:";
    o.stage = kStage;
    o.scenesDir = ScenesDir();
    std::string error;
    if (!LoadContent(o.scenesDir, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    o.scene = PLay::ChapterOf(kStage);
    auto t0 = std::chrono::steady_clock::now();
    GameSession session(o);
    if (!session.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    GameManagerForChapter* gm = Scenes::FindComponent<GameManagerForChapter>();
    while (gm && !gm->raceOver() && session.Step()) {
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += Time::time();
  }
  state.counters["times_real_time"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_AutoplayedStageAgainstRealTime)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace sr
