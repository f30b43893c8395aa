// The runtime's guarantees: callback order, game time, removal at the end of the frame and
// handles that empty when their object goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {
namespace {

// Null outside a test, in which case Trace drops the string. The vector belongs to the running
// test, so the pointer has to be cleared before that vector goes.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

class Recorder : public Component {
 public:
  std::string label = "r";
  void Awake() override { Trace(label + ".Awake"); }
  void OnEnable() override { Trace(label + ".OnEnable"); }
  void Start() override { Trace(label + ".Start"); }
  void OnDisable() override { Trace(label + ".OnDisable"); }
  void OnDestroy() override { Trace(label + ".OnDestroy"); }
  // The three tick methods carry no override, unlike the lifecycle ones above; AddRecorder passes
  // HooksOf<Recorder>(), made from the concrete type, along with the component.
  void FixedUpdate() { Trace(label + ".FixedUpdate"); }
  void Update() { Trace(label + ".Update"); }
  void LateUpdate() { Trace(label + ".LateUpdate"); }
};

class Probe : public Subsystem {
 public:
  void PollInput() override { Trace("PollInput"); }
  void PhysicsStep(float) override { Trace("PhysicsStep"); }
  void DeliverContacts() override { Trace("DeliverContacts"); }
  void DeliverUiEvents() override { Trace("UiEvents"); }
  void Render() override { Trace("Render"); }
  void EndFrame() override { Trace("EndFrame"); }
};

class Timer : public Component {
 public:
  int fired = 0;
  // One entry per step reached, so the size tells how far Steps has got: 1 once started, 2 after
  // the wait, 3 after the following frame.
  std::vector<float> stamps;
  void Fire() { ++fired; }
  TimedSequence Steps() {
    stamps.push_back(Time::time());
    co_await Wait(1.f);
    stamps.push_back(Time::time());
    co_await NextFrame();
    stamps.push_back(Time::time());
  }
};

// Puts a delayed call and a sequence step into the trace of the frame after it wakes.
class Scheduler : public Component {
 public:
  void Awake() override {
    // The delay is shorter than the 0.02 s frame the order test runs, so the call falls due in
    // that very frame and shows up in its trace.
    Invoke("Delayed", &Scheduler::Delayed, 0.01f);
    StartSequence(Step());
  }
  void Delayed() { Trace("DelayedCall"); }
  TimedSequence Step() {
    co_await NextFrame();
    Trace("Sequence");
  }
};

// Attaches a labelled recorder; the label must be set before the lifecycle starts.
Recorder* AddRecorder(SceneObject& o, const std::string& label) {
  auto c = std::make_unique<Recorder>();
  EngineAccess::Attach(*c, o, &ComponentTypeName<Recorder>(), HooksOf<Recorder>());
  c->label = label;
  return static_cast<Recorder*>(EngineAccess::Adopt(o, std::move(c), true));
}

struct RuntimeTest : ::testing::Test {
  // Declared before trace and therefore destroyed after it. Components still alive then trace
  // their OnDisable and OnDestroy, which is harmless only because TearDown has already set g_trace
  // to null.
  Runtime rt;
  std::vector<std::string> trace;
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  // The parent or the active scene owns the new object and the caller gets a plain pointer, so a
  // scene must be open first. The pointer is good only until the object is removed; tests that
  // outlive it hold a Ref.
  SceneObject* Add(const std::string& name, SceneObject* parent = nullptr) {
    auto o = std::make_unique<SceneObject>(name);
    return parent ? parent->AddChild(std::move(o)) : rt.activeScene()->AddRoot(std::move(o));
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) rt.Frame(dt);
  }
};

TEST_F(RuntimeTest, FrameOrderMatchesTheWrittenPage) {
  rt.OpenEmptyScene();
  Probe probe;
  rt.AddSubsystem(&probe);
  SceneObject* o = Add("A");
  AddRecorder(*o, "a");
  o->AddComponent<Scheduler>();
  // Created at once, awake then enable; started before the first step it takes part in.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  trace.clear();
  rt.Frame(0.02);
  // A frame of 0.02 s holds exactly one fixed step. Start comes ahead of that step, and the
  // delayed call and the sequence run between Update and LateUpdate, in that order.
  EXPECT_EQ(trace, (std::vector<std::string>{"PollInput", "a.Start", "a.FixedUpdate", "PhysicsStep",
                                             "DeliverContacts", "UiEvents", "a.Update", "DelayedCall",
                                             "Sequence", "a.LateUpdate", "Render", "EndFrame"}));
  trace.clear();
  Scenes::Destroy(o);
  rt.Frame(0.01);  // less than a fixed step: no physics; an object on its way out is not ticked
  // Removal falls between Render and EndFrame. The request came before the frame, so neither
  // a.Update nor a.LateUpdate appears.
  EXPECT_EQ(trace, (std::vector<std::string>{"PollInput", "UiEvents", "Render", "a.OnDisable", "a.OnDestroy",
                                             "EndFrame"}));
  // The probe lives on this test's stack while rt is a fixture member that outlives it, so rt must
  // let go of the pointer before the test returns.
  rt.RemoveSubsystem(&probe);
}

TEST_F(RuntimeTest, AllCreationsRunBeforeAnyEnableAndInactiveObjectsWait) {
  rt.OpenEmptyScene();
  // Built the way the loader builds: no lifecycle until the tree is woken.
  auto root = std::make_unique<SceneObject>("Root");
  auto hidden = std::make_unique<SceneObject>("Hidden");
  // Hidden is inactive before the tree is woken, so WakeTree passes over its recorder and h.Awake
  // waits for the first SetActive(true).
  EngineAccess::SetActiveFlagOnly(*hidden, false);
  SceneObject* h = root->AddChild(std::move(hidden));
  auto add = [](SceneObject& o, const char* l) {
    // The component stays asleep until WakeTree, so a label set after attaching is still in time
    // for Awake.
    EngineAccess::AttachUnwoken<Recorder>(o)->label = l;
  };
  add(*root, "x");
  add(*root, "y");
  add(*h, "h");
  SceneObject* r = rt.activeScene()->AddRoot(std::move(root));
  rt.WakeTree(*r);
  EXPECT_EQ(trace, (std::vector<std::string>{"x.Awake", "y.Awake", "x.OnEnable", "y.OnEnable"}));
  trace.clear();
  h->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
  trace.clear();
  r->SetActive(false);
  // Hidden's own flag is still on; switching off its parent is enough to disable the recorder
  // below it.
  EXPECT_EQ(trace, (std::vector<std::string>{"x.OnDisable", "y.OnDisable", "h.OnDisable"}));
  trace.clear();
  // Not even Start may appear: no frame ran while the three recorders were enabled, so none of
  // them has started yet.
  Frames(2);
  EXPECT_TRUE(trace.empty()) << "inactive objects are not ticked";
}

TEST_F(RuntimeTest, TimeScaleZeroFreezesDelayedCallsAndSequences) {
  rt.OpenEmptyScene();
  Timer* t = Add("T")->AddComponent<Timer>();
  t->Invoke("Fire", &Timer::Fire, 0.5f);
  t->StartSequence(t->Steps());
  ASSERT_EQ(t->stamps.size(), 1u) << "the first step runs at once";
  Frames(15);  // 0.25 s
  Time::SetTimeScale(0);
  Frames(600);  // ten seconds of real time, none of game time
  EXPECT_EQ(t->fired, 0);
  EXPECT_EQ(t->stamps.size(), 1u);
  EXPECT_TRUE(t->IsInvoking("Fire"));
  Time::SetTimeScale(1);
  // 15 frames before the freeze and 16 after it make 31/60, about 0.517 s, just past the 0.5 s
  // delay. Fifteen would land on 0.5 itself and leave the result to rounding.
  Frames(16);
  EXPECT_EQ(t->fired, 1);
  // Caps the wait at 120 frames, two seconds of game time, so a sequence that never resumes fails
  // the assertion below instead of hanging the test.
  int guard = 0;
  while (t->stamps.size() < 2 && guard++ < 120) Frames(1);
  ASSERT_EQ(t->stamps.size(), 2u);
  // Sequences resume on frame boundaries, so the wait may overshoot by a frame; the tolerance is
  // one and a half frames, 0.025 s.
  EXPECT_NEAR(t->stamps[1] - t->stamps[0], 1.f, 1.5f / 60);
  Frames(1);
  EXPECT_EQ(t->stamps.size(), 3u) << "NextFrame resumes one frame later";
}

TEST_F(RuntimeTest, CancelledAndOwnerlessCallsNeverRun) {
  rt.OpenEmptyScene();
  Timer* a = Add("A")->AddComponent<Timer>();
  Timer* b = Add("B")->AddComponent<Timer>();
  a->Invoke("Fire", &Timer::Fire, 0.1f);
  a->CancelInvoke("Fire");
  b->Invoke("Fire", &Timer::Fire, 0.1f);
  b->StartSequence(b->Steps());
  // The plain pointer b is of no use once its object has been removed, so the test asks this Ref
  // instead.
  Ref<Timer> bref(b);
  Scenes::Destroy(&b->object());
  Frames(1);
  EXPECT_FALSE(bref) << "removed at the end of the frame it was asked for";
  // Two seconds, well past both the 0.1 s call and the one-second wait in Steps, so anything still
  // queued for either timer would have come due.
  Frames(120);
  EXPECT_EQ(a->fired, 0);
  EXPECT_FALSE(a->IsInvoking("Fire"));
}

TEST_F(RuntimeTest, RemovalWaitsForTheEndOfTheFrame) {
  rt.OpenEmptyScene();
  struct Killer : Component {
    Ref<SceneObject> victim;
    // Noted inside Update because the test body only runs again after the frame, when the victim
    // is already gone.
    bool sawVictim = false;
    void Update() {
      if (!victim) return;
      Scenes::Destroy(victim.get());
      sawVictim = victim && Scenes::Find("Victim") == nullptr && victim->name() == "Victim";
    }
  };
  SceneObject* v = Add("Victim");
  Add("Child", v)->AddComponent<Recorder>()->label = "c";
  Killer* k = Add("K")->AddComponent<Killer>();
  k->victim = v;
  Frames(1);
  EXPECT_TRUE(k->sawVictim) << "still readable after the request, hidden from look-ups";
  EXPECT_FALSE(k->victim);
  // Only K is left; the victim took its child with it.
  EXPECT_EQ(rt.activeScene()->roots().size(), 1u);
}

TEST_F(RuntimeTest, ComponentsAddedDuringUpdateStartNextFrame) {
  rt.OpenEmptyScene();
  struct Spawner : Component {
    int frames = 0;
    void Update() {
      // Only the first Update adds a recorder, so the second frame's trace holds the callbacks of
      // a single newcomer.
      if (frames++ == 0) AddRecorder(object(), "n");
    }
  };
  Add("S")->AddComponent<Spawner>();
  Frames(1);
  // The newcomer wakes at once, but the rest of this frame passes it by: no Start, and no
  // LateUpdate although that phase is still to come.
  EXPECT_EQ(trace, (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
  trace.clear();
  Frames(1);
  // Keeps trace[0] in range if nothing ran. Beyond Start coming first, the order within this frame
  // is left to the frame order test.
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[0], "n.Start");
}

TEST_F(RuntimeTest, LookUpsByNamePathAndTag) {
  rt.OpenEmptyScene();
  SceneObject* canvas = Add("DriveCanvas");
  SceneObject* panel = Add("RewardPanel", canvas);
  SceneObject* car = Add("car1(Clone)");
  car->SetTag("Player");
  EXPECT_EQ(Scenes::Find("DriveCanvas/RewardPanel"), panel);
  // A bare name also finds an object below the roots; a path is matched from its root down, and a
  // missing last part gives null rather than the parent.
  EXPECT_EQ(Scenes::Find("RewardPanel"), panel);
  EXPECT_EQ(Scenes::Find("DriveCanvas/Missing"), nullptr);
  EXPECT_EQ(Scenes::FindWithTag("Player"), car);
  car->SetActive(false);
  EXPECT_EQ(Scenes::FindWithTag("Player"), nullptr) << "tag look-ups see active objects only";
  auto* r = panel->AddComponent<Recorder>();
  EXPECT_EQ(canvas->GetComponentInChildren<Recorder>(), r);
  // The search upwards begins with the object itself, as the recorder sits on the panel and not on
  // the canvas.
  EXPECT_EQ(panel->GetComponentInParent<Recorder>(), r);
  EXPECT_EQ(panel->path(), "DriveCanvas/RewardPanel");
}

TEST_F(RuntimeTest, ReparentingKeepsWorldPose) {
  rt.OpenEmptyScene();
  SceneObject* a = Add("A");
  a->transform().SetLocalPosition({10, 0, 0});
  a->transform().SetLocalEulerAngles({0, 90, 0});
  SceneObject* b = Add("B");
  b->transform().SetPosition({10, 0, 5});
  b->SetParent(a);
  Vec3 p = b->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  EXPECT_EQ(b->parent(), a);
  // B lies at (0, 0, 5) from A in world space. Undoing A's 90 degree turn about y makes that (-5,
  // 0, 0), which SetParent must store for B to stay where it was.
  Vec3 local = b->transform().localPosition();
  EXPECT_NEAR(local.x, -5, 1e-4) << "a quarter turn maps world +Z to local -X";
}

// A kept tree moves into each next scene whole; once out of a scene it points at none, so the
// old scene can go (under AddressSanitizer a stale pointer shows at the second change).
TEST_F(RuntimeTest, AKeptObjectMovesIntoEachNextSceneAndLeavesNoPointerBehind) {
  rt.OpenEmptyScene("first");
  SceneObject* kept = Add("Kept");
  SceneObject* child = Add("Child", kept);
  // Asked for on the child, yet the whole tree from its root has to move, as the checks on both
  // objects in the loop show.
  Scenes::KeepOnSceneChange(child);
  for (const char* name : {"second", "third"}) {
    rt.OpenEmptyScene(name);
    ASSERT_EQ(Scenes::Find("Kept"), kept) << name;
    EXPECT_EQ(kept->scene(), rt.activeScene());
    EXPECT_EQ(child->scene(), rt.activeScene());
  }
  // The returned pointer owns the tree, so kept and child can still be read here although no scene
  // holds them.
  auto out = rt.activeScene()->DetachRoot(kept);
  EXPECT_EQ(out->scene(), nullptr);
  EXPECT_EQ(child->scene(), nullptr);
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

// The end of a run tears the scene down as a scene change does, so what components undo in
// OnDisable (the on-screen drive, sounds, physics bodies) does not leak into the next runtime.
TEST(RuntimeEnd, DestroyingTheRuntimeDisablesThenDestroysEveryComponent) {
  // Declared outside the inner block so that it outlives rt, whose destructor writes the entries
  // under test.
  std::vector<std::string> trace;
  g_trace = &trace;
  {
    Runtime rt;
    rt.OpenEmptyScene();
    SceneObject* o = rt.activeScene()->AddRoot(std::make_unique<SceneObject>("A"));
    AddRecorder(*o, "a");
    AddRecorder(*o->AddChild(std::make_unique<SceneObject>("B")), "b");
    // Drops the waking entries, leaving only what the destructor of rt adds.
    trace.clear();
  }
  g_trace = nullptr;
  // Every component is disabled before the first is destroyed, parent before child in both passes.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST(RuntimeSceneChange, RefsToTheOldSceneReadEmptyAndItsCallsNeverRun) {
  Runtime rt;
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(std::string(STAGERUSH_SCENES_DIR), error)) << error;
  ASSERT_TRUE(rt.OpenScene(0, error)) << error;
  Ref<SceneObject> old = Scenes::Find("MenuCanvas");
  ASSERT_TRUE(old);
  Timer* t = old->AddComponent<Timer>();
  // Longer than the single 1/60 s frame that changes the scene, so the call is still pending when
  // its owner goes.
  t->Invoke("Fire", &Timer::Fire, 0.05f);
  t->StartSequence(t->Steps());
  Ref<Timer> timer(t);
  Scenes::Load("MAPPING");
  rt.Frame(1.0 / 60);
  ASSERT_FALSE(rt.failed()) << rt.fatalError();
  EXPECT_EQ(Scenes::activeName(), "MAPPING");
  EXPECT_FALSE(old);
  EXPECT_FALSE(timer);
  // Two seconds of frames outlast both the 0.05 s call and the one-second wait.
  for (int i = 0; i < 120; ++i) rt.Frame(1.0 / 60);  // nothing of the old scene may resume
  EXPECT_TRUE(Scenes::Find("MapCanvas"));
}

}  // namespace
}  // namespace sr
