// Scene files parsed on a worker thread: a direct change, a prepared scene and a load behind the
// loading screen all open what the immediate path opens, and a broken file still fails the
// change naming its file, object and field.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "platform/Scenes.h"

namespace sr {
namespace {

// Every object's path and component types, in file order: what a scene is made of.
void OutlineInto(const SceneObject& o, std::vector<std::string>& out) {
  std::string line = o.path();
  for (auto& c : o.components()) line += " " + c->typeName();
  out.push_back(line);
  for (auto& child : o.children()) OutlineInto(*child, out);
}

std::vector<std::string> Outline(const Runtime& rt) {
  std::vector<std::string> out;
  for (auto& r : rt.activeScene()->roots()) OutlineInto(*r, out);
  return out;
}

// A worker is involved: step frames until the scene changes or the load fails, with a
// wall-clock bound so a broken load is a failure, not a hang.
void FramesUntilChangeOrFailure(Runtime& rt, const Scene* from) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (rt.activeScene() == from && !rt.failed() && std::chrono::steady_clock::now() < giveUp) {
    rt.Frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

struct Way {
  const char* name;
  std::function<void(int)> open;
};

const Way kWays[] = {
    {"direct", [](int i) { Scenes::Load(i); }},
    {"prepared, then direct", [](int i) { Scenes::Prepare(i); Scenes::Load(i); }},
    {"another scene prepared, then direct", [](int i) { Scenes::Prepare(0); Scenes::Load(i); }},
    {"behind the loading screen", [](int i) { Scenes::LoadAsync(i); }},
};

TEST(SceneParse, EveryWayIntoAStageOpensWhatTheImmediatePathOpens) {
  std::vector<std::string> expected;
  int stage = -1;
  {
    Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
    stage = rt.IndexOf("RACE 01");
    ASSERT_TRUE(rt.OpenScene(stage, error)) << error;
    // The frame that opens a scene starts it, and Start adds the stage's layout and the car.
    rt.Frame(1.0 / 60);
    rt.Frame(1.0 / 60);
    expected = Outline(rt);
  }
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
    ASSERT_TRUE(rt.OpenScene(rt.IndexOf("MAPPING"), error)) << error;
    const Scene* map = rt.activeScene();
    way.open(stage);
    FramesUntilChangeOrFailure(rt, map);
    ASSERT_FALSE(rt.failed()) << rt.fatalError();
    ASSERT_EQ(Scenes::activeIndex(), stage);
    EXPECT_GT(rt.lastLoadTimes().workerParseMs, 0);  // the worker parsed it, not the frame
    rt.Frame(1.0 / 60);
    EXPECT_EQ(Outline(rt), expected);
  }
}

TEST(SceneParse, ABrokenFileFailsTheChangeNamingFileObjectAndFieldOnEveryWay) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    Runtime rt;
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(std::string(STAGERUSH_SOURCE_DIR) + "/tests/fixtures/scenes/parse", error)) << error;
    ASSERT_TRUE(rt.OpenScene(0, error)) << error;
    const Scene* start = rt.activeScene();
    way.open(1);
    FramesUntilChangeOrFailure(rt, start);
    ASSERT_TRUE(rt.failed());
    EXPECT_NE(rt.fatalError().find("unknown_field.json: object 'Canvas/Panel': field 'colr'"), std::string::npos)
        << rt.fatalError();
    EXPECT_EQ(rt.activeScene(), start);  // nothing half-built replaced it
  }
}

// Headless runs replay frame for frame: a load behind the loading screen then always takes the
// frame it was asked in, one frame showing the full bar, and the change.
TEST(SceneParse, AWaitedLoadTakesTheSameFramesHoweverFastTheWorkerIs) {
  Runtime rt;
  rt.SetWaitForLoads(true);
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
  ASSERT_TRUE(rt.OpenScene(rt.IndexOf("MAPPING"), error)) << error;
  auto load = Scenes::LoadAsync(rt.IndexOf("Circuit 1"));
  rt.Frame(1.0 / 60);
  EXPECT_EQ(Scenes::activeName(), "MAPPING");
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  rt.Frame(1.0 / 60);
  ASSERT_FALSE(rt.failed()) << rt.fatalError();
  EXPECT_EQ(Scenes::activeName(), "Circuit 1");
  EXPECT_TRUE(load->isDone());
}

}  // namespace
}  // namespace sr
