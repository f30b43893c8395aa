#include "modes/TimeManager.h"

#include "modes/TimeOUt.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"

namespace sr {

namespace {
constexpr int kCareerMode = 2;
}

void TimeManager::Start() {
  SceneObject* o = Scenes::Find("GameManager");
  timeout = o ? o->GetComponent<TimeOUt>() : nullptr;
  const int location = ProgressStore::GetInt(kLocation);
  if (location >= 1 && location <= kEnvironmentCount)
    selectenvironment = ProgressStore::GetInt(EnvironmentLevelKey(location));
  if (ProgressStore::GetInt(kPlayerMode) == kCareerMode) {
    TimeCount(selectenvironment);
    return;
  }
  if (TimeOUt* t = timeout.get()) {
    t->min = startingcheckmin;
    t->sec = startingchecksec;
    const size_t layout = static_cast<size_t>(selectenvironment);
    if (selectenvironment >= 0 && layout < freeLayoutClocks.size() && freeLayoutClocks[layout] > 0) {
      t->min = freeLayoutClocks[layout] / 60;
      t->sec = freeLayoutClocks[layout] % 60;
    }
  }
}

// A stage with no entry leaves the clock as the scene set it.
void TimeManager::TimeCount(int tim) {
  Log::Write(std::to_string(tim));
  TimeOUt* t = timeout.get();
  // Stage 1 reads index 0. A tim of 0 wraps to a huge index, but the test below returns before
  // either array is read.
  const size_t i = static_cast<size_t>(tim - 1);
  if (!t || tim < 1 || i >= min.size() || i >= sec.size()) return;
  t->min = min[i];
  t->sec = sec[i];
}

SR_REGISTER_COMPONENT(TimeManager) {
  r.Field("timeout", &TimeManager::timeout);
  r.Field("selectenvironment", &TimeManager::selectenvironment);
  r.Field("min", &TimeManager::min);
  r.Field("sec", &TimeManager::sec);
  r.Field("startingcheckmin", &TimeManager::startingcheckmin);
  r.Field("startingchecksec", &TimeManager::startingchecksec);
  r.Field("freeLayoutClocks", &TimeManager::freeLayoutClocks);
  r.Method("TimeCount", &TimeManager::TimeCount);
}

}  // namespace sr
