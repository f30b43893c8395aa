#include "app/BenchProbe.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/FrameStats.h"
#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"
#include "progress/StoreKeys.h"

namespace sr {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
// The monotonic clock is shared by every process, so the runner can subtract its own start.
double Stamp(Clock::time_point t) { return Ms(t.time_since_epoch()); }

const char* ChapterOf(int stage) { return stage <= 15 ? "RACE 01" : "Race 02"; }

}  // namespace

BenchProbe::BenchProbe(Options options) : options_(std::move(options)), born_(Clock::now()) {
  options_.headless = false;
  options_.vsync = false;
  options_.frames = -1;
  options_.screenshot.clear();
  if (!options_.seed) options_.seed = 1;
}

void BenchProbe::Print(double value, const char* label) const {
  std::printf("bench %.3f %s\n", value, label);
}

bool BenchProbe::Open(GameSession& session) {
  std::string error;
  if (!session.Start(error)) {
    std::cerr << "stagerush: " << error << "\n";
    return false;
  }
  if (!session.windowed()) {
    std::cerr << "stagerush: the benchmark needs a window (run it under a display or xvfb-run)\n";
    return false;
  }
  return true;
}

double BenchProbe::Step(GameSession& session) {
  auto t0 = Clock::now();
  Time::SetTargetFrameRate(0);  // a scene may ask for a cap; the benchmark wants none
  session.Step();
  return Ms(Clock::now() - t0);
}

int BenchProbe::Run() {
  if (options_.bench == "race") return Race();
  if (options_.bench == "startup") return Startup();
  if (options_.bench == "scene-change") return SceneChange();
  std::cerr << "stagerush: no benchmark '" << options_.bench << "'\n";
  return 2;
}

int BenchProbe::Race() {
  int stage = options_.stage.value_or(7);
  options_.stage = stage;
  options_.scene = ChapterOf(stage);
  options_.autoplay = true;
  options_.store = ":memory:";
  GameSession session(options_);
  if (!Open(session)) return 1;
  Runtime& rt = session.runtime();
  const Scene* race = rt.activeScene();
  Print(Step(session), "first race frame, ms");
  FrameStats frames;
  double renderSum = 0;
  auto start = Clock::now();
  while (Ms(Clock::now() - start) < options_.benchSeconds * 1000.0) {
    frames.Add(Step(session));
    renderSum += session.lastRenderMs();
    // A finished race hands over to the map: what follows is no longer a race frame.
    if (rt.failed() || rt.activeScene() != race) break;
  }
  if (rt.failed()) {
    std::cerr << "stagerush: " << rt.fatalError() << "\n";
    return 1;
  }
  FrameSummary s = frames.Summary();
  Print(s.frames, "frames");
  Print(s.averageFps, "average fps");
  Print(s.low1, "1 % low fps");
  Print(s.low01, "0.1 % low fps");
  Print(s.medianMs, "median frame, ms");
  Print(s.worstMs, "worst frame, ms");
  Print(s.frames ? renderSum / s.frames : 0, "draw and present, ms a frame");
  return 0;
}

int BenchProbe::Startup() {
  // The runner hands every run the same store file: the first run starts as on a new phone,
  // the others as on every later day.
  options_.scene.clear();
  GameSession session(options_);
  Print(Stamp(born_), "@main");
  if (!Open(session)) return 1;
  for (const GameSession::Phase& p : session.startPhases()) Print(p.ms, p.name.c_str());
  double first = Step(session);
  Print(Stamp(Clock::now()), "@first frame");
  Print(first, "first menu frame");
  Print(session.lastRenderMs(), "  of it draw and present");
  Print(Step(session), "second menu frame");
  return 0;
}

int BenchProbe::SceneChange() {
  int stage = options_.stage.value_or(7);
  options_.store = ":memory:";
  options_.scene = "MAPPING";
  GameSession session(options_);
  if (!Open(session)) return 1;
  Runtime& rt = session.runtime();
  for (int i = 0; i < 30; ++i) Step(session);  // the map settles
  int index = rt.IndexOf(ChapterOf(stage));
  if (index < 0) {
    std::cerr << "stagerush: no scene " << ChapterOf(stage) << "\n";
    return 1;
  }
  // What a stage button does.
  ProgressStore::SetInt(kSpawnpoint, stage);
  ProgressStore::SetInt(kScene, index);
  Time::SetTimeScale(1);
  rt.RequestScene(index);
  const Scene* map = rt.activeScene();
  FrameStats frames;
  int changeFrame = -1;
  for (int f = 0; f < 600 && (changeFrame < 0 || f < changeFrame + 60); ++f) {
    double ms = Step(session);
    frames.Add(ms);
    if (changeFrame < 0 && rt.activeScene() != map) {
      changeFrame = f;
      const Runtime::LoadTimes& t = rt.lastLoadTimes();
      Print(ms, "change frame, ms");
      Print(t.parseMs, "  parse");
      Print(t.buildMs, "  build");
      Print(t.wakeMs, "  wake and start");
    } else if (changeFrame >= 0 && f <= changeFrame + 2) {
      // The change frame draws nothing; the next one is the stage's first picture.
      Print(ms, f == changeFrame + 1 ? "next frame, ms" : "frame after, ms");
      if (f == changeFrame + 1) Print(session.lastRenderMs(), "  of it draw and present");
    }
  }
  if (changeFrame < 0 || rt.failed()) {
    std::cerr << "stagerush: the stage did not open" << (rt.failed() ? ": " + rt.fatalError() : "") << "\n";
    return 1;
  }
  FrameSummary s = frames.Summary();
  Print(s.worstMs, "worst frame from the click on, ms");
  Print(s.over33, "frames over 33 ms");
  return 0;
}

}  // namespace sr
