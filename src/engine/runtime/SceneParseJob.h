#pragma once
// A scene file read and parsed on a worker thread, so the frame that changes scene only builds
// it. The worker reads the file and the template cache and nothing else: never the live scene,
// the store or GL.
#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "engine/scenefile/SceneFile.h"

namespace sr {

class SceneParseJob {
 public:
  enum class Priority { Now, Background };
  // Background: a guess at what the player opens next, which must not slow the frames drawn
  // meanwhile; it runs at full speed once a frame waits for it.
  SceneParseJob(int buildIndex, std::string path, std::string scenesDir, Priority priority = Priority::Now);
  ~SceneParseJob() = default;  // waits for the worker
  SceneParseJob(const SceneParseJob&) = delete;
  SceneParseJob& operator=(const SceneParseJob&) = delete;

  int buildIndex() const { return buildIndex_; }
  bool ready();  // in a build without threads, runs the parse: nothing else would
  // Nothing of it runs now, so it may be destroyed without a wait.
  bool idle() const;
  float progress() const { return progress_.load(std::memory_order_relaxed); }  // 0..1
  // Waits for the worker if it is still busy. Null, with err naming file, object and field,
  // when the file is broken.
  std::shared_ptr<SceneDesc> Take(LoadError& err);
  void Wait();
  double parseMs() const { return parseMs_; }    // the worker's time; once ready
  double waitedMs() const { return waitedMs_; }  // how long Take waited for it

 private:
  void Run(const std::string& path, const std::string& scenesDir, Priority priority);

  int buildIndex_;
  std::shared_ptr<SceneDesc> desc_;
  LoadError error_;
  double parseMs_ = 0, waitedMs_ = 0;
  std::atomic<float> progress_{0.f};
  std::atomic<bool> ready_{false};
  std::future<void> work_;  // last: it starts once everything it writes exists, and is waited for first
};

}  // namespace sr
