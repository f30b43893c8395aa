#include "race/LevelManager.h"

#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

namespace {
constexpr int kFreeMode = 1;
}

void LevelManager::Awake() {
  // Has to come first: OnVisiblelevel only switches a pair on and would leave another one showing.
  Alldisablelevel();
  freeMode_ = ProgressStore::GetInt(kPlayerMode) == kFreeMode;
  if (!freeMode_) {
    CheckPoint();
    return;
  }
  SetShown(CompleteCheckPoint, false);
  ChooseFreeModeLayout();
  OnVisiblelevel(selectenvironment);
}

void LevelManager::ChooseFreeModeLayout() {
  const int location = ProgressStore::GetInt(kLocation);
  Log::Write(std::to_string(location));
  if (location < 1 || location > kEnvironmentCount) return;
  selectenvironment = ProgressStore::GetInt(EnvironmentLevelKey(location));
  if (location == 1) Log::Write(std::to_string(selectenvironment));
  // The key is shared with the level list, whose levels run past the layouts: a free ride
  // still gets a road to drive.
  const int layouts = static_cast<int>(levelstarting.size());
  if (layouts > 0 && (selectenvironment < 0 || selectenvironment >= layouts)) {
    Log::Write("no free layout " + std::to_string(selectenvironment) + ": the first one runs");
    selectenvironment = 0;
  }
}

void LevelManager::Alldisablelevel() {
  for (size_t i = 0; i < levelstarting.size(); ++i) {
    SetShown(levelstarting[i], false);
    // A finish list shorter than the start list is a scene mistake; hide what exists.
    if (i < levelFinishing.size()) SetShown(levelFinishing[i], false);
  }
}

void LevelManager::OnVisiblelevel(int number) {
  Log::Write("Calling number", number);
  if (number < 0) return;
  const size_t i = static_cast<size_t>(number);
  // An index must exist in both lists. With three starts and two finishes, index 2 shows neither,
  // so a start never appears without its finish entry.
  if (i >= levelstarting.size() || i >= levelFinishing.size()) return;
  SetShown(levelstarting[i], true);
  SetShown(levelFinishing[i], true);
}

void LevelManager::ShowCheckpointCourse(bool shown) {
  SetShown(startingcheckpoint, shown);
  SetShown(finishingcheckpoint, shown);
  for (const Ref<SceneObject>& c : systemofcheckpoint) SetShown(c, shown);
}

void LevelManager::DisablecheckPoint() { ShowCheckpointCourse(false); }

void LevelManager::CheckPoint() { ShowCheckpointCourse(true); }

SR_REGISTER_COMPONENT(LevelManager) {
  r.Field("levelstarting", &LevelManager::levelstarting);
  r.Field("levelFinishing", &LevelManager::levelFinishing);
  r.Field("systemofcheckpoint", &LevelManager::systemofcheckpoint);
  r.Field("startingcheckpoint", &LevelManager::startingcheckpoint);
  r.Field("finishingcheckpoint", &LevelManager::finishingcheckpoint);
  r.Field("CompleteCheckPoint", &LevelManager::CompleteCheckPoint);
  r.Method("Alldisablelevel", &LevelManager::Alldisablelevel);
  r.Method("OnVisiblelevel", &LevelManager::OnVisiblelevel);
  r.Method("DisablecheckPoint", &LevelManager::DisablecheckPoint);
  r.Method("CheckPoint", &LevelManager::CheckPoint);
}

}  // namespace sr
