#include "engine/runtime/SceneParseJob.h"

#if defined(__linux__)
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <chrono>

#include "engine/runtime/Background.h"

namespace sr {

namespace {
using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
#if defined(__linux__)
// Low enough that the frame's own threads (the game's, the rasteriser's) nearly always win a
// core from it; the worker still gets every moment they leave idle.
constexpr int kBackgroundNice = 10;
#endif
}  // namespace

SceneParseJob::SceneParseJob(int buildIndex, std::string path, std::string scenesDir, Priority priority)
    : buildIndex_(buildIndex),
      work_(StartBackground([this, path = std::move(path), dir = std::move(scenesDir), priority] { Run(path, dir, priority); })) {}

bool SceneParseJob::ready() {
  if (!ready_.load(std::memory_order_acquire) && work_.valid()) Ready(work_);
  return ready_.load(std::memory_order_acquire);
}

bool SceneParseJob::idle() const {
  return kBackgroundLaunch == std::launch::deferred || ready_.load(std::memory_order_acquire);
}

void SceneParseJob::Run(const std::string& path, const std::string& scenesDir, Priority priority) {
#if defined(__linux__)
  pthread_setname_np(pthread_self(), "scene parse");
  // Per thread on Linux; where it is refused the guess merely competes at the normal priority.
  if (priority == Priority::Background) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#else
  (void)priority;
#endif
  auto t0 = Clock::now();
  desc_ = ParseSceneFile(path, scenesDir, error_, [this](float f) { progress_.store(f, std::memory_order_relaxed); });
  parseMs_ = MsSince(t0);
  ready_.store(true, std::memory_order_release);
}

void SceneParseJob::Wait() {
  if (!work_.valid()) return;
  auto t0 = Clock::now();
  work_.get();
  waitedMs_ = MsSince(t0);
}

std::shared_ptr<SceneDesc> SceneParseJob::Take(LoadError& err) {
  Wait();
  err = error_;
  return std::move(desc_);
}

}  // namespace sr
