#include "engine/runtime/SceneParseJob.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

namespace sr {

namespace {
using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
// Low enough that the frame's own threads (the game's, the rasteriser's) nearly always win a
// core from it; the worker still gets every moment they leave idle.
constexpr int kBackgroundNice = 10;
}  // namespace

SceneParseJob::SceneParseJob(int buildIndex, std::string path, std::string scenesDir, Priority priority)
    : buildIndex_(buildIndex),
      worker_([this, path = std::move(path), dir = std::move(scenesDir), priority] { Run(path, dir, priority); }) {}

SceneParseJob::~SceneParseJob() {
  if (worker_.joinable()) worker_.join();
}

void SceneParseJob::Run(const std::string& path, const std::string& scenesDir, Priority priority) {
  pthread_setname_np(pthread_self(), "scene parse");
  // Per thread on Linux; where it is refused the guess merely competes at the normal priority.
  if (priority == Priority::Background) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
  auto t0 = Clock::now();
  desc_ = ParseSceneFile(path, scenesDir, error_, [this](float f) { progress_.store(f, std::memory_order_relaxed); });
  parseMs_ = MsSince(t0);
  ready_.store(true, std::memory_order_release);
}

void SceneParseJob::Wait() {
  if (!worker_.joinable()) return;
  auto t0 = Clock::now();
  worker_.join();
  waitedMs_ = MsSince(t0);
}

std::shared_ptr<SceneDesc> SceneParseJob::Take(LoadError& err) {
  Wait();
  err = error_;
  return std::move(desc_);
}

}  // namespace sr
