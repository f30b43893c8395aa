#include "app/GameSession.h"

#include <charconv>
#include <iostream>

#include <cstdio>
#include <optional>

#include "app/AutoPilot.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSettingsFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/StoreService.h"
#include "engine/window/GameWindow.h"
#include "mechanics/TimeLeft.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "race/GameManagerForChapter.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "progress/StoreKeys.h"

namespace sr {

struct GameSession::Services {
  Runtime runtime;
  StoreService store;
  PhysicsWorld physics;
  std::optional<AutoPilot> autopilot;
  std::optional<AdNetwork> ads;
  GameWindow window;  // last: it leaves the runtime's subsystem list before the runtime goes
};

GameSession::GameSession(Options options) : options_(std::move(options)) {}

GameSession::~GameSession() {
  if (services_) services_->store.Flush();
}

Runtime& GameSession::runtime() { return services_->runtime; }

void GameSession::Report(const std::string& line) const { std::cerr << "stagerush: " << line << "\n"; }

bool GameSession::OpenStore() {
  std::string path = options_.store.empty() ? DefaultStorePath() : options_.store;
  std::string report;
  services_->store.Open(path, report);  // a failure leaves a working in-memory store; report says why
  services_->store.Install();
  return true;
}

void GameSession::OpenAds() {
  AdMode mode = services_->window.headless() ? AdMode::Off : AdMode::House;
  if (!options_.ads.empty()) ParseAdMode(options_.ads, mode);
  AdIds ids;
  std::string error;
  if (!ReadAdSettings(options_.scenesDir + "/ads.json", ids, error)) {
    Report(error + "; ads are off");
    mode = AdMode::Off;
  }
  AdSettings::Set(ids);
  services_->runtime.AddSubsystem(&services_->ads.emplace(mode, ids));
}

bool GameSession::ResolveScene(int& index, std::string& error) const {
  const Runtime& rt = services_->runtime;
  const std::string& s = options_.scene;
  if (s.empty()) {
    index = 0;
    return true;
  }
  int n = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  if (r.ec == std::errc() && r.ptr == s.data() + s.size()) {
    if (n < 0 || n >= static_cast<int>(rt.buildList().size())) {
      error = "no scene with build index " + s;
      return false;
    }
    index = n;
    return true;
  }
  index = rt.IndexOf(s);
  if (index < 0) error = "no scene named '" + s + "' in the build list";
  return index >= 0;
}

bool GameSession::Start(std::string& error) {
  services_ = std::make_unique<Services>();
  if (options_.seed) Random::Seed(*options_.seed);
  Runtime& rt = services_->runtime;
  if (!rt.LoadBuildList(options_.scenesDir, error)) return false;
  OpenStore();
  std::string windowMessage;
  WindowOptions wo;
  wo.width = options_.windowWidth;
  wo.height = options_.windowHeight;
  wo.fullscreen = options_.fullscreen;
  wo.headless = options_.headless;
  if (!services_->window.Create(wo, windowMessage)) Report(windowMessage + "; running headless");
  services_->window.AddTo(rt);
  if (!options_.inputScript.empty() && !services_->window.LoadInputScript(options_.inputScript, error))
    return false;
  if (options_.autoplay) rt.AddSubsystem(&services_->autopilot.emplace());
  OpenAds();
  rt.AddSubsystem(&services_->physics);
  rt.AddSubsystem(&services_->store);
  int index = 0;
  if (!ResolveScene(index, error)) return false;
  if (options_.stage) {
    // The way a stage button hands over: retry then restarts this stage.
    ProgressStore::SetInt(kSpawnpoint, *options_.stage);
    ProgressStore::SetInt(kScene, index);
    services_->store.Flush();
  }
  return rt.OpenScene(index, error);
}

bool GameSession::Step() {
  Runtime& rt = services_->runtime;
  double dt = services_->window.WaitNextFrame();
  // A run that ends in a screenshot steps like a headless one, so the picture shows the same
  // moment on a fast machine and a slow one.
  if (!options_.screenshot.empty()) dt = 1.0 / 60.0;
  rt.Frame(dt);
  ++framesRun_;
  if (rt.failed()) return false;
  if (rt.quitRequested() || services_->window.closeRequested()) return false;
  return options_.frames < 0 || framesRun_ < options_.frames;
}

int GameSession::Run() {
  std::string error;
  if (!Start(error)) {
    Report(error);
    return 1;
  }
  if (options_.frames == 0) return 0;
  while (Step()) {
  }
  if (!services_->runtime.failed()) services_->runtime.NotifyApplicationQuit();
  if (services_->runtime.failed()) {
    Report(services_->runtime.fatalError());
    return 1;
  }
  if (!options_.screenshot.empty() && !services_->window.SaveScreenshot(options_.screenshot, error)) {
    Report(error);
    return 1;
  }
  return 0;
}

namespace {
struct StageRun {
  float limit = 0, botTime = 0;
  bool won = false;
  std::string error;
};

StageRun DriveStage(const Options& base, int stage) {
  Options o = base;
  o.headless = true;
  o.autoplay = true;
  o.store = ":memory:";
  o.scene = stage <= 15 ? "RACE 01" : "Race 02";
  o.stage = stage;
  o.frames = -1;
  StageRun run;
  GameSession session(o);
  if (!session.Start(run.error)) return run;
  TimeLeft* clock = Scenes::FindComponent<TimeLeft>();
  GameManagerForChapter* gm = Scenes::FindComponent<GameManagerForChapter>();
  if (!clock || !gm) {
    run.error = "scene has no time limit or no chapter controller";
    return run;
  }
  run.limit = clock->levelminute[stage - 1] * 60.f + clock->leveltimesecond[stage - 1];
  // Give the bot half as long again as the limit: a slow run is still measured.
  const long long maxFrames = static_cast<long long>((run.limit * 1.5f + 20.f) * 60.f);
  for (long long f = 0; f < maxFrames && !gm->raceOver(); ++f) {
    if (!session.Step()) break;
  }
  if (session.runtime().failed()) run.error = session.runtime().fatalError();
  run.botTime = Time::time();
  run.won = gm->raceOver() && !(gm->failpanel && gm->failpanel->activeSelf()) && run.botTime <= run.limit;
  return run;
}
}  // namespace

int GameSession::VerifyStages() {
  std::printf("stage\tscene\tlimit\tbot\tmargin\tresult\n");
  int failures = 0;
  for (int stage = 1; stage <= 23; ++stage) {
    StageRun r = DriveStage(options_, stage);
    const char* scene = stage <= 15 ? "RACE 01" : "Race 02";
    if (!r.error.empty()) {
      std::printf("%d\t%s\t-\t-\t-\terror: %s\n", stage, scene, r.error.c_str());
      ++failures;
      continue;
    }
    float margin = r.limit > 0 ? (r.limit - r.botTime) / r.limit * 100.f : 0.f;
    // The level design keeps the bot 10 to 30 % inside each limit; outside that band a stage is
    // still playable, but too tight or too loose, and the row says so.
    const char* band = margin < 10.f ? " (tight)" : margin > 30.f ? " (loose)" : "";
    std::printf("%d\t%s\t%.1f\t%.1f\t%.0f%%\t%s%s\n", stage, scene, r.limit, r.botTime, margin,
                r.won ? "won" : "NOT WON", r.won ? band : "");
    std::fflush(stdout);
    if (!r.won) ++failures;
  }
  std::printf("%d of 23 stages won within their limits\n", 23 - failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace sr
