#include "app/BenchProbe.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/FrameStats.h"
#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "frontend/PLay.h"
#include "platform/Content.h"
#include "platform/Event.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "progress/ChapterProgress.h"
#include "progress/StoreKeys.h"

namespace sr {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
// The monotonic clock is shared by every process, so the runner can subtract its own start.
double Stamp(Clock::time_point t) { return Ms(t.time_since_epoch()); }


// The build indices of content rows in order, as "9-11".
template <class Rows> std::string Span(const Rows& rows) {
  return rows.empty() ? "none" : std::to_string(rows.front().index) + "-" + std::to_string(rows.back().index);
}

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
  options_.autoplay = true;
  options_.store = ":memory:";
  if (options_.scene.empty()) {
    int stage = options_.stage.value_or(7);
    options_.stage = stage;
    options_.scene = PLay::ChapterOf(stage);
  } else if (!PresetRace()) {
    return 2;
  }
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

// What the map hands a race scene before it opens, as a player's choice on it would: a circuit
// as the career's circuit race, an environment as its first checkpoint course.
bool BenchProbe::PresetRace() {
  constexpr int kCareer = 2, kCircuitSpawnpoint = 7, kCourseLevel = 0;
  int scene = -1;
  std::from_chars(options_.scene.data(), options_.scene.data() + options_.scene.size(), scene);
  bool circuit = false;
  int environment = 0;
  for (const ContentCircuit& c : Content::Get().circuits) circuit = circuit || c.index == scene;
  for (const ContentEnvironment& e : Content::Get().environments)
    if (e.index == scene) environment = e.number;
  if (circuit) {
    options_.presetInts.emplace_back(kSpawnpoint, kCircuitSpawnpoint);
  } else if (environment) {
    options_.presetInts.insert(options_.presetInts.end(), {{kPlayerMode, kCareer},
                                                           {kLocation, environment},
                                                           {EnvironmentLevelKey(environment), kCourseLevel},
                                                           {kGamelevel, kCourseLevel}});
  } else {
    std::cerr << "stagerush: --bench race --scene takes a circuit (" << Span(Content::Get().circuits)
              << ") or an environment (" << Span(Content::Get().environments) << "), not '" << options_.scene << "'\n";
    return false;
  }
  options_.stage.reset();
  return true;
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
  // The render warm-up runs a pass a frame from the second frame on: none of them may stand out,
  // also on a driver that compiles every shader afresh each start.
  FrameStats early, steady;
  for (int i = 2; i <= 10; ++i) early.Add(Step(session));
  for (int i = 11; i <= 30; ++i) steady.Add(Step(session));
  Print(early.first(), "second menu frame");
  Print(early.Summary().worstMs, "worst of menu frames 2-10");
  Print(steady.Summary().medianMs, "median of menu frames 11-30");
  Print(std::max(early.Summary().worstMs, steady.Summary().worstMs), "worst of menu frames 2-30");
  Print(early.Summary().over33 + steady.Summary().over33, "menu frames 2-30 over 33 ms");
  return 0;
}

namespace {

// Presses a button where the UI system delivers presses: inside a frame, after input and before
// the per-frame callbacks, so what the press starts overlaps the rest of that frame as a
// player's press would.
struct PressInFrame : Subsystem {
  Ref<Button> button;
  void DeliverUiEvents() override {
    if (Button* b = button.get()) b->Click();
    button = nullptr;
  }
};

// The button of the open scene whose click runs call, written as --list-buttons writes it
// ("MapSelection.Environmentselect(2)"), on an object named name when one is given.
Button* FindButton(std::string_view call, std::string_view name = {}) {
  for (SceneObject* root : Scenes::Roots())
    for (Button* b : root->GetComponentsInChildren<Button>(true)) {
      if (!name.empty() && b->object().name() != name) continue;
      for (const Event::Binding& binding : b->onClick.bindings()) {
        std::string_view label = binding.label;
        if (size_t colon = label.find(':'); colon != std::string_view::npos) label.remove_prefix(colon + 1);
        if (label == call || (call.ends_with('.') && label.starts_with(call))) return b;
      }
    }
  return nullptr;
}

}  // namespace

int BenchProbe::SceneChange() {
  // A career stage card changes scene directly; with --scene, a free-ride layout of that
  // environment scene opens it behind the loading screen. Both are pressed on the stage panel
  // a player reaches them on.
  const bool behindLoadingScreen = !options_.scene.empty();
  int stage = options_.stage.value_or(7), sceneIndex = 0, environmentScene = 0;
  if (behindLoadingScreen) {
    sceneIndex = std::atoi(options_.scene.c_str());
    const auto& places = Content::Get().environments;
    auto at = std::find_if(places.begin(), places.end(), [&](const ContentEnvironment& e) { return e.index == sceneIndex; });
    if (at == places.end()) {
      std::cerr << "stagerush: --bench scene-change --scene takes an environment scene, "
                << Span(Content::Get().environments) << "\n";
      return 2;
    }
    environmentScene = at->number;
  }
  const int environment = behindLoadingScreen ? environmentScene : ChapterProgress::EnvironmentOf(stage);
  if (environment == 0) {
    std::cerr << "stagerush: no chapter stage " << stage << "\n";
    return 2;
  }
  options_.store = ":memory:";
  options_.scene = "MAPPING";
  // The stage is open, as it is for a player who reached it: its card is pressable, not greyed.
  if (!behindLoadingScreen)
    options_.presetInts.emplace_back(EnvironmentLevelUnlockedKey(environment),
                                     stage - ChapterProgress::FirstStageOf(environment) + 1);
  GameSession session(options_);
  if (!Open(session)) return 1;
  Runtime& rt = session.runtime();
  PressInFrame press;
  rt.AddSubsystem(&press);
  struct Detach {
    Runtime& rt;
    Subsystem* s;
    ~Detach() { rt.RemoveSubsystem(s); }
  } detach{rt, &press};
  auto pressAndStep = [&](Button* b) {
    press.button = b;
    return Step(session);
  };
  for (int i = 0; i < 30; ++i) Step(session);  // the map settles after start-up
  Button* career = FindButton("MapSelection.CarrerButton()");
  Button* place = FindButton("MapSelection.Environmentselect(" + std::to_string(environment) + ")");
  if (!career || !place) {
    std::cerr << "stagerush: the map has no career or environment " << environment << " button\n";
    return 1;
  }
  FrameStats before;
  before.Add(pressAndStep(career));
  before.Add(pressAndStep(place));
  for (int i = 0; i < 30; ++i) before.Add(Step(session));  // the stage panel, as the player sees it
  Button* target = behindLoadingScreen
                       ? FindButton("LevelSelection.Callthescene(" + std::to_string(sceneIndex) + ")")
                       : FindButton("PLay.", "Stage" + std::to_string(stage));
  if (!target) {
    std::cerr << "stagerush: the map has no button for " << (behindLoadingScreen ? "scene " : "stage ")
              << (behindLoadingScreen ? sceneIndex : stage) << "\n";
    return 1;
  }
  Print(before.Summary().medianMs, "median map frame before the click, ms");
  Print(before.Summary().worstMs, "worst map frame before the click, ms");
  const Scene* map = rt.activeScene();
  FrameStats frames;
  int changeFrame = -1;
  for (int f = 0; f < 600 && (changeFrame < 0 || f < changeFrame + 60); ++f) {
    double ms = f == 0 ? pressAndStep(target) : Step(session);
    frames.Add(ms);
    if (f == 0) Print(ms, "click frame, ms");
    if (changeFrame < 0 && rt.activeScene() != map) {
      changeFrame = f;
      const Runtime::LoadTimes& t = rt.lastLoadTimes();
      Print(f, "frames from the click to the change");
      Print(ms, "change frame, ms");
      Print(t.parseMs, "  parse, or wait for it");
      Print(t.buildMs, "  build");
      Print(t.wakeMs, "  wake");
      Print(ms - t.parseMs - t.buildMs - t.wakeMs, "  start and the rest");
      Print(t.workerParseMs, "parse on the worker, ms");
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
  Print(before.Summary().over33, "map frames over 33 ms before the click");
  return 0;
}

}  // namespace sr
