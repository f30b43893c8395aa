#include "app/GameSession.h"

#include <charconv>
#include <iostream>

#include "engine/runtime/Runtime.h"
#include "engine/store/StoreService.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "progress/StoreKeys.h"

namespace sr {

struct GameSession::Services {
  Runtime runtime;
  StoreService store;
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
  rt.Frame(1.0 / 60.0);
  ++framesRun_;
  if (rt.failed()) return false;
  if (rt.quitRequested()) return false;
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
  if (services_->runtime.failed()) {
    Report(services_->runtime.fatalError());
    return 1;
  }
  return 0;
}

int GameSession::VerifyStages() {
  Report("--verify-stages is not available in this build yet");
  return 1;
}

}  // namespace sr
