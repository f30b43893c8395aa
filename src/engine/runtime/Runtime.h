#pragma once
// The frame loop: lifecycle, fixed steps, delayed calls, sequences, removal and scene changes,
// in the order written down in docs/frame-order.md.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneParseJob.h"
#include "engine/runtime/Subsystem.h"
#include "engine/scenefile/BuildList.h"
#include "platform/Scenes.h"

namespace sr {

struct SceneDesc;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  static Runtime* Current();  // the runtime that is running frames (one at a time)

  // Reads scenes/build.json. scenesDir is where scene files and templates/ live.
  bool LoadBuildList(const std::string& scenesDir, std::string& error);
  const std::vector<BuildEntry>& buildList() const { return build_; }
  const std::string& scenesDir() const { return scenesDir_; }
  int IndexOf(std::string_view name) const;

  void AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }
  void RemoveSubsystem(Subsystem* s);

  // Opens a scene at once (start-up and tests). False, with the loader's message, when the
  // scene file is broken; the previous scene is then kept.
  bool OpenScene(int buildIndex, std::string& error);
  // Opens an empty scene for tests that build objects in code.
  Scene& OpenEmptyScene(std::string name = "test");

  void Frame(double realDeltaSeconds);

  Scene* activeScene() const { return scene_.get(); }
  // A scene change or async load that failed: the game reports it and exits non-zero.
  bool failed() const { return !fatalError_.empty(); }
  const std::string& fatalError() const { return fatalError_; }
  void RequestQuit() { quit_ = true; }
  // The app is closing: every live component hears OnApplicationQuit once, in scene order.
  void NotifyApplicationQuit();
  bool quitRequested() const { return quit_; }

  // Services for platform/ (Component, SceneObject, Scenes).
  void RequestDestroy(SceneObject& o);
  void RequestDestroy(Component& c);
  void ScheduleCall(Component& owner, std::string_view name, float delay, std::function<void()> fn);
  void CancelCalls(Component& owner, std::string_view name, bool all);
  bool HasCall(const Component& owner, std::string_view name) const;
  void StartSequence(Component& owner, TimedSequence seq);
  void StopSequences(Component& owner);
  void RequestScene(int buildIndex);
  std::shared_ptr<AsyncSceneLoad> RequestSceneAsync(int buildIndex);
  void PrepareScene(int buildIndex);
  // Runs that replay frame for frame (headless, screenshots) set this: a load behind the loading
  // screen is then waited for in the frame after it was asked for, so it always takes the same
  // frames, however fast the worker was.
  void SetWaitForLoads(bool wait) { waitForLoads_ = wait; }
  SceneObject* Instantiate(const Template& t, Vec3 pos, Quat rot, SceneObject* parent);
  void KeepOnSceneChange(SceneObject& o);

  // Runs Awake then OnEnable for every component under root that is active and not yet
  // woken, in file order (all creations first, then all enables).
  void WakeTree(SceneObject& root);

  size_t tickedComponentCount() const;

  // What the last scene change cost, for the scene-change benchmark: parseMs is what the main
  // thread spent parsing or waiting for the worker's parse, workerParseMs the worker's own time.
  struct LoadTimes {
    double parseMs = 0, workerParseMs = 0, buildMs = 0, wakeMs = 0;
  };
  const LoadTimes& lastLoadTimes() const { return loadTimes_; }

 private:
  std::unique_ptr<SceneParseJob> StartParse(int buildIndex, SceneParseJob::Priority priority);
  void DestroyScene();
  void CarryKeptInto(Scene& next);
  bool ActivateScene(int index, const SceneDesc& desc, std::string& error);
  void WakeRoots(const std::vector<SceneObject*>& roots);
  void RegisterTicks(Component& c);
  void ApplySceneChanges();
  void AdvanceTime(double realDelta);
  void FixedSteps();
  void ProcessDestroys();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Scene> scene_;
  std::vector<BuildEntry> build_;
  std::string scenesDir_;
  std::vector<Subsystem*> subsystems_;
  std::string fatalError_;
  LoadTimes loadTimes_;
  bool quit_ = false;
  bool waitForLoads_ = false;
};

}  // namespace sr
