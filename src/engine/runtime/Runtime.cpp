#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/SceneParseJob.h"
#include "engine/scenefile/SceneFile.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace sr {

namespace {
Runtime* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
// Game time is a sum of frame steps: a wait due at exactly 1.0 s must not slip a frame because
// sixty additions of 1/60 came out a hair short.
constexpr double kTimeTolerance = 1e-6;

struct Tick {
  Component* c;
  void (*fn)(Component*);
};

// A delayed call. It is marked dead when it has run or been cancelled and erased later, so indices
// into the list stay valid while calls are running.
struct Call {
  Component* owner;
  std::string name;
  double due;
  uint64_t order;
  std::function<void()> fn;
  bool dead = false;
};

// A suspended coroutine and its owner. lastResumedFrame limits it to one step per frame: one
// started during Update has already run its first step and is passed over by that frame's
// ResumeSequences.
struct Sequence {
  Component* owner;
  TimedSequence seq;
  long long lastResumedFrame;
  bool dead = false;
};

// A background load, which goes through three states: parsing, acknowledged (bar shown at 0.9 for
// a frame), then activated and taken off the list. A stale job is finished without being
// activated.
struct AsyncJob {
  std::shared_ptr<AsyncSceneLoad> op;
  std::unique_ptr<SceneParseJob> parse;
  bool acknowledged = false;  // the frame after which it activates
  bool stale = false;         // asked for by a scene that has since been replaced
};

// Checked right before each tick, so a component disabled or marked for destruction by an earlier
// callback in the same pass is no longer called.
bool Ticks(const Component* c) {
  const auto& s = EngineAccess::State(*c);
  return s.started && !s.removed && !s.destroyRequested && c->isActiveAndEnabled();
}
}  // namespace

// The tick, start, call and sequence lists hold plain pointers, so Purge has to clear a
// component's entries before it is freed. The destroy and kept lists hold Refs instead, which can
// be asked whether their target still exists.
struct Runtime::Impl {
  std::vector<Tick> updates, lateUpdates, fixedUpdates;
  std::vector<Component*> pendingStart;
  std::vector<Call> calls;
  std::vector<Sequence> sequences;
  std::vector<Ref<SceneObject>> destroyObjects;
  std::vector<Ref<Component>> destroyComponents;
  std::vector<std::unique_ptr<AsyncJob>> jobs;
  std::vector<Ref<SceneObject>> kept;
  std::vector<std::unique_ptr<SceneObject>> carried;  // between two scenes
  bool quitNotified = false;
  uint64_t callOrder = 0;
  double fixedAccumulator = 0;
  int pendingScene = -1;
  std::unique_ptr<SceneParseJob> pendingParse;  // of pendingScene
  std::unique_ptr<SceneParseJob> prepared;      // Scenes::Prepare's guess, until a change
  std::vector<std::unique_ptr<SceneParseJob>> dropped;  // not wanted any more; joined once done

  // Parks a job instead of destroying it, because destroying one whose worker is still busy would
  // hold up the frame. The caller's pointer is null afterwards.
  void Drop(std::unique_ptr<SceneParseJob>& job) {
    if (job) dropped.push_back(std::move(job));
  }
  bool purgeNeeded = false;

  void RunPendingStarts() {
    if (pendingStart.empty()) return;
    std::vector<Component*> batch;
    // Start may wake further components, which append to pendingStart. With the list swapped out,
    // they wait for the next call and the batch stays intact.
    batch.swap(pendingStart);
    for (Component* c : batch) {
      auto& s = EngineAccess::State(*c);
      // A component disabled and enabled again before its Start is queued twice; the started flag
      // drops the second entry.
      if (s.removed || s.started) continue;
      // Not ready yet, so it goes back in the queue: Start comes once the component is active
      // again, or Purge removes the entry.
      if (!c->isActiveAndEnabled() || s.destroyRequested) {
        pendingStart.push_back(c);
        continue;
      }
      s.started = true;
      c->Start();
    }
  }

  static void Dispatch(const std::vector<Tick>& list) {
    // Index loop: callbacks may add components, which appends to the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      // Copied, as an append during the callback may reallocate the list. Entries past n wait for
      // the next dispatch.
      const Tick t = list[i];
      if (Ticks(t.c)) t.fn(t.c);
    }
  }

  // Collects the due calls first, then runs them by due time and, for equal times, in the order
  // they were scheduled. A call scheduled by one of them is not in the collected list, so even a
  // zero delay repeats once per frame and cannot loop forever. Only removal of the owner stops a
  // call; disabling it does not.
  void RunDueCalls() {
    const double now = Time::timeExact() + kTimeTolerance;
    std::vector<size_t> due;
    for (size_t i = 0; i < calls.size(); ++i)
      if (!calls[i].dead && calls[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
      return calls[a].due != calls[b].due ? calls[a].due < calls[b].due : calls[a].order < calls[b].order;
    });
    for (size_t i : due) {
      if (calls[i].dead || EngineAccess::State(*calls[i].owner).removed) continue;
      // Marked before it runs, so HasCall no longer finds it from inside its own callback unless
      // it was scheduled again.
      calls[i].dead = true;
      auto fn = std::move(calls[i].fn);  // the call may schedule more, growing the vector
      fn();
    }
    std::erase_if(calls, [](const Call& c) { return c.dead; });
  }

  // Steps the waiting sequences. An inactive object pauses its sequences, while disabling just the
  // component does not. A sequence that waits on time compares with game time; the others need a
  // frame in which game time moves, so they stand still while the delta is 0.
  void ResumeSequences() {
    const double now = Time::timeExact() + kTimeTolerance;
    const long long frame = Time::frameCount();
    const bool advancing = EngineAccess::TimeState().delta > 0;
    const size_t n = sequences.size();
    for (size_t i = 0; i < n; ++i) {
      Sequence& s = sequences[i];
      if (s.dead || s.lastResumedFrame == frame) continue;
      Component* owner = s.owner;
      if (EngineAccess::State(*owner).removed || !owner->object().activeInHierarchy()) continue;
      auto h = s.seq.handle();
      auto& p = h.promise();
      bool wake = p.wake == TimedSequence::promise_type::Wake::Time ? now >= p.resumeAt : advancing;
      if (!wake) continue;
      s.lastResumedFrame = frame;
      h.resume();
      // Indexed afresh: the resumed code may have started another sequence and moved the vector,
      // leaving s dangling.
      if (sequences[i].seq.done()) sequences[i].dead = true;
    }
    std::erase_if(sequences, [](const Sequence& s) { return s.dead; });
  }

  // Drops all entries of removed components. It must run after the removed flags are set and
  // before the components are freed, since it reads the flag through the stored pointers.
  void Purge() {
    auto removed = [](Component* c) { return EngineAccess::State(*c).removed; };
    std::erase_if(updates, [&](const Tick& t) { return removed(t.c); });
    std::erase_if(lateUpdates, [&](const Tick& t) { return removed(t.c); });
    std::erase_if(fixedUpdates, [&](const Tick& t) { return removed(t.c); });
    std::erase_if(pendingStart, removed);
    std::erase_if(calls, [&](const Call& c) { return removed(c.owner); });
    // Destroying a coroutine frame runs its locals' destructors: do it while the owner lives.
    std::erase_if(sequences, [&](const Sequence& s) { return removed(s.owner); });
    purgeNeeded = false;
  }
};

Runtime::Runtime() : impl_(std::make_unique<Impl>()) {
  g_current = this;
  EngineAccess::ResetTime();
}

Runtime::~Runtime() {
  impl_->jobs.clear();  // waits for their workers
  impl_->pendingParse.reset();
  impl_->prepared.reset();
  impl_->dropped.clear();
  // The same teardown as a scene change, kept objects included: components hear OnDisable and
  // OnDestroy, so what they reset there (the on-screen drive, sounds, physics bodies) does not
  // outlive the runtime.
  impl_->kept.clear();
  if (scene_)
    for (auto& o : impl_->carried) scene_->AddRoot(std::move(o));
  impl_->carried.clear();
  DestroyScene();
  // Done last, so that OnDisable and OnDestroy in the teardown still find the runtime. The test
  // leaves a newer runtime in place.
  if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

bool Runtime::LoadBuildList(const std::string& scenesDir, std::string& error) {
  scenesDir_ = scenesDir;
  const std::string path = scenesDir + "/build.json";
  std::error_code ec;
  // Tested up front so that a missing file or a folder of that name gives a clear message. The
  // error_code overloads report failure without throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": cannot open the build list" + (std::filesystem::is_directory(path, ec) ? " (it is a folder)" : "");
    return false;
  }
  return ReadBuildList(path, build_, error);
}

int Runtime::IndexOf(std::string_view name) const {
  for (auto& b : build_)
    if (b.name == name) return b.index;
  return -1;
}

void Runtime::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

Scene& Runtime::OpenEmptyScene(std::string name) {
  if (scene_) {
    for (Subsystem* s : subsystems_) s->BeforeSceneUnload();
    DestroyScene();
  }
  scene_ = std::make_unique<Scene>(-1, std::move(name));
  CarryKeptInto(*scene_);
  return *scene_;
}

// Keeps the whole tree: a child passed in stands for its root, and a root already listed is not
// added twice.
void Runtime::KeepOnSceneChange(SceneObject& o) {
  SceneObject* root = o.root();
  for (auto& k : impl_->kept)
    if (k.get() == root) return;
  impl_->kept.push_back(Ref<SceneObject>(root));
}

void Runtime::CarryKeptInto(Scene& next) {
  for (auto& o : impl_->carried) next.AddRoot(std::move(o));
  impl_->carried.clear();
}

void Runtime::NotifyApplicationQuit() {
  if (impl_->quitNotified || !scene_) return;
  impl_->quitNotified = true;
  // Gathered before any callback runs, because a callback may change the tree being walked.
  std::vector<Component*> all;
  for (auto& r : scene_->roots())
    for (Component* c : r->GetComponentsInChildren<Component>(true)) all.push_back(c);
  for (Component* c : all)
    if (EngineAccess::State(*c).awoken && !EngineAccess::State(*c).removed) c->OnApplicationQuit();
}

// Takes the scene down in strict order: kept roots move to carried, every OnDisable is sent before
// the first OnDestroy, the lists are purged, and only then is the scene freed. Components that
// never woke get neither callback but are still marked removed.
void Runtime::DestroyScene() {
  if (!scene_) return;
  // Kept objects leave before the rest goes: they see no OnDisable, and their calls and
  // sequences stay queued.
  std::erase_if(impl_->kept, [](const Ref<SceneObject>& k) { return k.empty() || k->destroyRequested(); });
  for (auto& k : impl_->kept)
    if (auto owned = scene_->DetachRoot(k.get())) impl_->carried.push_back(std::move(owned));
  std::vector<Component*> all;
  for (auto& r : scene_->roots())
    for (Component* c : r->GetComponentsInChildren<Component>(true)) all.push_back(c);
  for (Component* c : all) {
    auto& s = EngineAccess::State(*c);
    if (s.enableNotified) {
      s.enableNotified = false;
      c->OnDisable();
    }
  }
  for (Component* c : all) {
    auto& s = EngineAccess::State(*c);
    if (s.awoken) c->OnDestroy();
    s.removed = true;
  }
  impl_->Purge();
  impl_->destroyObjects.clear();
  impl_->destroyComponents.clear();
  scene_.reset();
}

namespace {
double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// Replaces the current scene with one built from desc. The old scene is torn down before the
// build, so a failed build returns false with no scene open.
bool Runtime::ActivateScene(int index, const SceneDesc& desc, std::string& error) {
  auto t0 = std::chrono::steady_clock::now();
  auto fresh = std::make_unique<Scene>(index, build_[index].name);
  for (Subsystem* s : subsystems_) s->BeforeSceneUnload();
  DestroyScene();
  LoadError err;
  if (!BuildScene(desc, *fresh, err)) {
    error = err.ToString();
    return false;
  }
  // Set before anything wakes, because Awake may call Instantiate, which needs a current scene.
  scene_ = std::move(fresh);
  for (auto& j : impl_->jobs) j->stale = true;
  impl_->Drop(impl_->prepared);  // a guess made for the scene that is gone
  loadTimes_.buildMs = MsSince(t0);
  t0 = std::chrono::steady_clock::now();
  // Listed before the kept objects join, so that only the new scene's own roots go through waking.
  std::vector<SceneObject*> roots;
  for (auto& r : scene_->roots()) roots.push_back(r.get());
  CarryKeptInto(*scene_);
  WakeRoots(roots);
  for (Subsystem* s : subsystems_) s->AfterSceneLoad();
  loadTimes_.wakeMs = MsSince(t0);
  return true;
}

// Parses and activates in one go on the calling thread. A bad index or a parse error leaves the
// current scene untouched.
bool Runtime::OpenScene(int buildIndex, std::string& error) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    error = "no scene with build index " + std::to_string(buildIndex);
    return false;
  }
  LoadError err;
  auto t0 = std::chrono::steady_clock::now();
  auto desc = ParseSceneFile(scenesDir_ + "/" + build_[buildIndex].file, scenesDir_, err);
  if (!desc) {
    error = err.ToString();
    return false;
  }
  loadTimes_.parseMs = MsSince(t0);
  loadTimes_.workerParseMs = 0;
  return ActivateScene(buildIndex, *desc, error);
}

void Runtime::WakeTree(SceneObject& root) { WakeRoots({&root}); }

// Wakes in two passes: every Awake comes before the first OnEnable, so OnEnable can rely on its
// neighbours in the batch being set up. Awake needs just an active object, OnEnable an enabled
// component as well. Components already awake or enabled are skipped, so waking a tree again
// reaches only what is new.
void Runtime::WakeRoots(const std::vector<SceneObject*>& roots) {
  std::vector<Component*> comps;
  for (SceneObject* r : roots)
    for (Component* c : r->GetComponentsInChildren<Component>(false)) comps.push_back(c);
  for (Component* c : comps) {
    auto& s = EngineAccess::State(*c);
    if (s.awoken || s.removed || !c->object().activeInHierarchy()) continue;
    // Set before Awake, so that a nested wake started from there does not call it a second time.
    s.awoken = true;
    RegisterTicks(*c);
    c->Awake();
  }
  for (Component* c : comps) {
    auto& s = EngineAccess::State(*c);
    if (!s.awoken || s.enableNotified || s.removed || !c->isActiveAndEnabled()) continue;
    s.enableNotified = true;
    c->OnEnable();
    if (!s.started) impl_->pendingStart.push_back(c);
  }
}

// Happens once per component. The entries stay while it is disabled, and Ticks filters them out.
void Runtime::RegisterTicks(Component& c) {
  auto& s = EngineAccess::State(c);
  if (s.ticksRegistered) return;
  s.ticksRegistered = true;
  if (s.hooks.update) impl_->updates.push_back({&c, s.hooks.update});
  if (s.hooks.lateUpdate) impl_->lateUpdates.push_back({&c, s.hooks.lateUpdate});
  if (s.hooks.fixedUpdate) impl_->fixedUpdates.push_back({&c, s.hooks.fixedUpdate});
}

// The flags stop ticks and Start for the whole tree at once, but the objects live on until
// ProcessDestroys. A second request does nothing.
void Runtime::RequestDestroy(SceneObject& o) {
  if (o.destroyRequested()) return;
  EngineAccess::MarkDestroyRequested(o);
  for (Component* c : o.GetComponentsInChildren<Component>(true)) EngineAccess::State(*c).destroyRequested = true;
  impl_->destroyObjects.push_back(Ref<SceneObject>(&o));
}

void Runtime::RequestDestroy(Component& c) {
  if (EngineAccess::State(c).destroyRequested) return;
  EngineAccess::State(c).destroyRequested = true;
  impl_->destroyComponents.push_back(Ref<Component>(&c));
}

// A negative delay counts as 0. A call with no delay made during Update still runs in that frame,
// because RunDueCalls follows the updates.
void Runtime::ScheduleCall(Component& owner, std::string_view name, float delay, std::function<void()> fn) {
  if (EngineAccess::State(owner).removed) return;
  impl_->calls.push_back({&owner, std::string(name), Time::timeExact() + std::max(0.f, delay),
                          impl_->callOrder++, std::move(fn)});
}

// Only marks the calls: it may be running inside RunDueCalls, which holds indices into this list.
void Runtime::CancelCalls(Component& owner, std::string_view name, bool all) {
  for (auto& c : impl_->calls)
    if (c.owner == &owner && (all || c.name == name)) c.dead = true;
}

bool Runtime::HasCall(const Component& owner, std::string_view name) const {
  for (auto& c : impl_->calls)
    if (!c.dead && c.owner == &owner && c.name == name) return true;
  return false;
}

void Runtime::StartSequence(Component& owner, TimedSequence seq) {
  if (EngineAccess::State(owner).removed || seq.done()) return;
  auto h = seq.handle();
  h.resume();  // the first step runs at once
  if (seq.done()) return;
  impl_->sequences.push_back({&owner, std::move(seq), Time::frameCount()});
}

void Runtime::StopSequences(Component& owner) {
  // Marked, not erased: this may run from inside one of the owner's own sequences.
  for (auto& s : impl_->sequences)
    if (s.owner == &owner) s.dead = true;
}

// The last request before the next frame wins; the parse for an earlier one is dropped.
void Runtime::RequestScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::Write("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // The file is parsed from now on, on a worker, while this frame goes on and is drawn; the
  // next frame waits for whatever is left of it and then builds.
  impl_->Drop(impl_->pendingParse);
  impl_->pendingScene = buildIndex;
  impl_->pendingParse = StartParse(buildIndex, SceneParseJob::Priority::Now);
}

std::unique_ptr<SceneParseJob> Runtime::StartParse(int buildIndex, SceneParseJob::Priority priority) {
  // A matching guess from PrepareScene is handed over with whatever it has parsed so far, which
  // leaves prepared empty.
  if (impl_->prepared && impl_->prepared->buildIndex() == buildIndex) return std::move(impl_->prepared);
  return std::make_unique<SceneParseJob>(buildIndex, scenesDir_ + "/" + build_[buildIndex].file, scenesDir_, priority);
}

void Runtime::PrepareScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::Write("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  if (impl_->prepared && impl_->prepared->buildIndex() == buildIndex) return;
  impl_->Drop(impl_->prepared);  // one guess at a time: each holds a whole parsed scene
  impl_->prepared = std::make_unique<SceneParseJob>(buildIndex, scenesDir_ + "/" + build_[buildIndex].file,
                                                    scenesDir_, SceneParseJob::Priority::Background);
}

// The returned op is how the caller follows the load. For a bad index it has no job behind it.
std::shared_ptr<AsyncSceneLoad> Runtime::RequestSceneAsync(int buildIndex) {
  auto op = EngineAccess::NewSceneLoad(buildIndex);
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    Log::Write("no scene with build index " + std::to_string(buildIndex));
    return op;
  }
  auto job = std::make_unique<AsyncJob>();
  job->op = op;
  // The file is read and parsed off the frame, behind the frames of the loading screen, which
  // must stay smooth; objects are built on the main thread.
  job->parse = StartParse(buildIndex, SceneParseJob::Priority::Background);
  impl_->jobs.push_back(std::move(job));
  return op;
}

SceneObject* Runtime::Instantiate(const Template& t, Vec3 pos, Quat rot, SceneObject* parent) {
  if (!t || !scene_) {
    Log::Write("instantiate: empty template");
    return nullptr;
  }
  LoadError err;
  SceneObject* obj = BuildObject(*t.desc(), *scene_, parent, pos, rot, err);
  if (!obj) {
    Log::Write("instantiate " + t.name() + ": " + err.ToString());
    return nullptr;
  }
  // An object built inactive is left unwoken; its Awake comes when a later wake finds it active.
  if (obj->activeInHierarchy()) WakeTree(*obj);
  return obj;
}

// Counts Update entries alone, disabled components included. Those with just LateUpdate or
// FixedUpdate are not in it.
size_t Runtime::tickedComponentCount() const { return impl_->updates.size(); }

void Runtime::ApplySceneChanges() {
  std::erase_if(impl_->dropped, [](const std::unique_ptr<SceneParseJob>& p) { return p->idle(); });
  if (impl_->pendingScene >= 0) {
    int index = impl_->pendingScene;
    auto parse = std::move(impl_->pendingParse);
    impl_->pendingScene = -1;
    LoadError err;
    auto desc = parse->Take(err);
    loadTimes_.parseMs = parse->waitedMs();
    loadTimes_.workerParseMs = parse->parseMs();
    std::string error;
    if (!desc) fatalError_ = err.ToString();
    else if (!ActivateScene(index, *desc, error)) fatalError_ = error;
    return;
  }
  for (size_t i = 0; i < impl_->jobs.size(); ++i) {
    AsyncJob& j = *impl_->jobs[i];
    if (waitForLoads_ && !j.stale) j.parse->Wait();
    if (!j.acknowledged) EngineAccess::SetProgress(*j.op, std::clamp(j.parse->progress(), 0.f, 1.f) * 0.9f * 0.999f);
    if (!j.parse->ready()) continue;
    if (j.stale) {
      // A second tap on NEXT, say, while the first load ran: the scene that asked is gone, and
      // its load must not replace the one the player is in now.
      EngineAccess::SetDone(*j.op);
      impl_->jobs.erase(impl_->jobs.begin() + static_cast<long>(i--));
      continue;
    }
    if (!j.acknowledged) {
      // Show the finished bar for one frame before the scene is replaced.
      j.acknowledged = true;
      EngineAccess::SetProgress(*j.op, 0.9f);
      continue;
    }
    auto job = std::move(impl_->jobs[i]);
    impl_->jobs.erase(impl_->jobs.begin() + static_cast<long>(i));
    LoadError err;
    auto desc = job->parse->Take(err);
    loadTimes_.parseMs = 0;  // parsed off the frame
    loadTimes_.workerParseMs = job->parse->parseMs();
    std::string error;
    if (!desc) {
      fatalError_ = err.ToString();
    } else if (!ActivateScene(job->op->buildIndex(), *desc, error)) {
      fatalError_ = error;
    }
    EngineAccess::SetDone(*job->op);
    return;  // one activation per frame
  }
}

void Runtime::AdvanceTime(double realDelta) {
  auto& t = EngineAccess::TimeState();
  // Caps a long frame: a 2 s stall counts as a third of a second, in realTime too. While time is
  // held, delta is 0 and gameTime stands still, but realTime and the frame count go on.
  t.unscaledDelta = std::min(realDelta, 1.0 / 3.0);
  t.delta = t.held ? 0 : t.unscaledDelta * t.timeScale;
  t.gameTime += t.delta;
  t.realTime += t.unscaledDelta;
  ++t.frame;
}

// Runs as many fixed steps as the frame's game time pays for and saves the remainder. With a step
// of 0.02 s, a frame of 0.05 s runs two and leaves 0.01 s. A frame of 0.3 s stops after eight
// steps, or 0.16 s, and the other 0.14 s is discarded.
void Runtime::FixedSteps() {
  auto& t = EngineAccess::TimeState();
  impl_->fixedAccumulator += t.delta;
  const double step = t.fixedDelta;
  int steps = 0;
  // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
  while (impl_->fixedAccumulator + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
    impl_->fixedAccumulator -= step;
    ++steps;
    t.inFixedStep = true;
    Impl::Dispatch(impl_->fixedUpdates);
    // All subsystems finish the step before contacts go out, so contact callbacks see the state
    // after it.
    for (Subsystem* s : subsystems_) s->PhysicsStep(static_cast<float>(step));
    for (Subsystem* s : subsystems_) s->DeliverContacts();
    t.inFixedStep = false;
  }
  if (steps == kMaxFixedStepsPerFrame) impl_->fixedAccumulator = 0;  // don't spiral after a stall
}

// Carries out the queued destroys. Callbacks may ask for more, which the next round handles in the
// same frame; after eight rounds the rest waits for the next frame.
void Runtime::ProcessDestroys() {
  for (int round = 0; round < 8 && (!impl_->destroyObjects.empty() || !impl_->destroyComponents.empty()); ++round) {
    auto objects = std::move(impl_->destroyObjects);
    auto comps = std::move(impl_->destroyComponents);
    impl_->destroyObjects.clear();
    impl_->destroyComponents.clear();
    std::vector<Component*> doomed;
    for (auto& r : objects)
      if (SceneObject* o = r.get())
        for (Component* c : o->GetComponentsInChildren<Component>(true)) doomed.push_back(c);
    for (auto& r : comps)
      if (Component* c = r.get()) doomed.push_back(c);
    // A component can be listed twice, by itself and through its object; enableNotified and
    // removed keep each callback to one.
    for (Component* c : doomed) {
      auto& s = EngineAccess::State(*c);
      if (s.removed) continue;
      if (s.enableNotified) {
        s.enableNotified = false;
        c->OnDisable();
      }
    }
    for (Component* c : doomed) {
      auto& s = EngineAccess::State(*c);
      if (s.removed) continue;
      if (s.awoken) c->OnDestroy();
      s.removed = true;
    }
    impl_->Purge();
    for (auto& r : comps)
      if (Component* c = r.get()) EngineAccess::RemoveComponentNow(c->object(), c);
    for (auto& r : objects) {
      SceneObject* o = r.get();
      if (!o) continue;  // went with an ancestor
      // The returned owner is not stored, so the object is freed right here.
      if (SceneObject* p = o->parent()) EngineAccess::DetachChild(*p, o);
      else if (scene_) scene_->DetachRoot(o);
    }
  }
}

// One whole frame; the order of the steps is what callbacks rely on. Pending starts run twice:
// before the fixed steps, so that a newly opened scene has started by its first FixedUpdate, and
// after them, so that whatever the steps created has started before its first Update. Destroys
// follow Render, so an object destroyed during Update is still in the scene when that frame is
// drawn.
void Runtime::Frame(double realDeltaSeconds) {
  g_current = this;
  AdvanceTime(realDeltaSeconds);
  ApplySceneChanges();                                  // 1
  for (Subsystem* s : subsystems_) s->PollInput();      // 2
  impl_->RunPendingStarts();
  FixedSteps();                                         // 3
  impl_->RunPendingStarts();                            // 4
  for (Subsystem* s : subsystems_) s->DeliverUiEvents();
  Impl::Dispatch(impl_->updates);
  impl_->RunDueCalls();                                 // 5
  impl_->ResumeSequences();
  Impl::Dispatch(impl_->lateUpdates);                   // 6
  for (Subsystem* s : subsystems_) s->Render();         // 7
  ProcessDestroys();                                    // 8
  for (Subsystem* s : subsystems_) s->EndFrame();
}

}  // namespace sr
