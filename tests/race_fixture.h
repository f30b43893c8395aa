// Scenes built in code for the race-flow tests: objects whose components get their scene fields
// before they are created, as the loader does, and frames stepped at 60 per second.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "log_lines.h"
#include "platform/BoxCollider.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr::racetest {

using testkit::LogLines;

class RaceScene : public ::testing::Test {
 protected:
  Runtime rt;
  Scene* scene = nullptr;

  void SetUp() override {
    ProgressStore::DeleteAll();
    Time::SetTimeScale(1);
    scene = &rt.OpenEmptyScene("race");
  }
  void TearDown() override { Time::SetTimeScale(1); }

  // A live object of the scene (created and enabled at once).
  SceneObject* Root(const std::string& name, bool active = true, const std::string& tag = "Untagged") {
    auto o = std::make_unique<SceneObject>(name);
    o->SetTag(tag);
    o->SetActive(active);
    return scene->AddRoot(std::move(o));
  }
  SceneObject* Child(SceneObject* parent, const std::string& name, bool active = true) {
    auto o = std::make_unique<SceneObject>(name);
    o->SetActive(active);
    return parent->AddChild(std::move(o));
  }

  // An object not yet in the scene: add components with Prepare, set their fields, then Place.
  static std::unique_ptr<SceneObject> Pending(const std::string& name) {
    return std::make_unique<SceneObject>(name);
  }
  template <class T> static T* Prepare(SceneObject& o) {
    return EngineAccess::AttachUnwoken<T>(o);
  }
  SceneObject* Place(std::unique_ptr<SceneObject> o, SceneObject* parent = nullptr) {
    SceneObject* raw = parent ? parent->AddChild(std::move(o)) : scene->AddRoot(std::move(o));
    if (raw->activeInHierarchy()) rt.WakeTree(*raw);
    return raw;
  }
  // One object carrying one component with its fields set by setup.
  template <class T, class Setup> T* Make(const std::string& name, Setup setup) {
    auto o = Pending(name);
    T* c = Prepare<T>(*o);
    setup(*c);
    Place(std::move(o));
    return c;
  }

  // A collider entering a trigger: what the physics step would hand over.
  BoxCollider* Body(const std::string& name, const std::string& tag) {
    return Root(name, true, tag)->AddComponent<BoxCollider>();
  }

  static Template NamedTemplate(const std::string& name, const std::string& tag = "Untagged") {
    auto d = std::make_shared<ObjectDesc>();
    d->name = name;
    d->tag = tag;
    return Template(name, d);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

inline bool Shown(const SceneObject* o) { return o && o->activeSelf(); }

}  // namespace sr::racetest
