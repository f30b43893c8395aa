#include "frontend/UnlockedLevelSystem.h"

#include <algorithm>

#include "frontend/LoadingPage.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "progress/StoreKeys.h"

namespace sr {

void UnlockedLevelSystem::Start() {
  const int k = ProgressStore::GetInt(kUnlockedFunction);
  // Locking must come first, because UnlockFunction only enables buttons and would leave any that
  // the scene had enabled further down the list.
  InteractionLock(LevelButton);
  UnlockFunction(k, LevelButton);
}

// Empty slots in the list are skipped but keep their index, so the level numbers of later buttons
// don't shift.
void UnlockedLevelSystem::InteractionLock(std::vector<Ref<Button>>& buttons) {
  for (const Ref<Button>& b : buttons)
    if (Button* x = b.get()) x->interactable = false;
}

// The bound is inclusive: 0 opens button 0, which is level 1, and 3 opens buttons 0 to 3, levels 1
// to 4.
void UnlockedLevelSystem::UnlockFunction(int lockpart, std::vector<Ref<Button>>& buttons) {
  // Progress past the end is cut to the last button: 12 with ten buttons gives 9. An empty list
  // gives -1, so the loop doesn't run; the cast to int makes that possible, as an unsigned size
  // would wrap around.
  const int last = std::min(lockpart, static_cast<int>(buttons.size()) - 1);
  for (int i = 0; i <= last; ++i)
    if (Button* x = buttons[i].get()) x->interactable = true;
}

// With no loading page registered the request is logged and the current scene stays.
void UnlockedLevelSystem::Load(int scene) {
  if (LoadingPage* page = LoadingPage::loadingpage.get()) page->Loadlevel(scene);
  else Log::Write("no loading page registered");
}

void UnlockedLevelSystem::SelectionmOde(int selectionboard) { ProgressStore::SetInt(kPlayerMode, selectionboard); }
void UnlockedLevelSystem::LevelCalling(int level) { ProgressStore::SetInt(kGamelevel, level); }
// Each environment keeps its chosen level under its own key, so picking one in environment 2
// leaves the choice for environment 1 intact.
void UnlockedLevelSystem::Environmentacess1(int level) { ProgressStore::SetInt(EnvironmentLevelKey(1), level); }
void UnlockedLevelSystem::Environmentacess2(int level) { ProgressStore::SetInt(EnvironmentLevelKey(2), level); }
void UnlockedLevelSystem::Environmentacess3(int level) { ProgressStore::SetInt(EnvironmentLevelKey(3), level); }
void UnlockedLevelSystem::Environmentacess4(int level) { ProgressStore::SetInt(EnvironmentLevelKey(4), level); }
void UnlockedLevelSystem::Environmentacess5(int level) { ProgressStore::SetInt(EnvironmentLevelKey(5), level); }

// "location" names the environment, as the map stores it: the course clock and layout read
// that environment's stage key. The load only starts here, so it is stored in time.
void UnlockedLevelSystem::SceneCalling(int scene) {
  Load(scene);
  if (const int environment = EnvironmentOfScene(scene)) ProgressStore::SetInt(kLocation, environment);
}

// A level the list has opened, picked at random and handed over by its own button, so the race
// finds the same keys as after a tap on it; never a scene that is no level.
void UnlockedLevelSystem::LOadLevel() {
  std::vector<Button*> open;
  for (const Ref<Button>& b : LevelButton)
    if (Button* x = b.get(); x && x->interactable) open.push_back(x);
  if (open.empty()) {
    Log::Write("no open level to pick at random");
    return;
  }
  open[static_cast<size_t>(Random::Range(0, static_cast<int>(open.size()) - 1))]->Click();
}

SR_REGISTER_COMPONENT(UnlockedLevelSystem) {
  r.Field("LevelButton", &UnlockedLevelSystem::LevelButton);
  r.Method("SelectionmOde", &UnlockedLevelSystem::SelectionmOde);
  r.Method("LevelCalling", &UnlockedLevelSystem::LevelCalling);
  r.Method("Environmentacess1", &UnlockedLevelSystem::Environmentacess1);
  r.Method("Environmentacess2", &UnlockedLevelSystem::Environmentacess2);
  r.Method("Environmentacess3", &UnlockedLevelSystem::Environmentacess3);
  r.Method("Environmentacess4", &UnlockedLevelSystem::Environmentacess4);
  r.Method("Environmentacess5", &UnlockedLevelSystem::Environmentacess5);
  r.Method("SceneCalling", &UnlockedLevelSystem::SceneCalling);
  r.Method("LOadLevel", &UnlockedLevelSystem::LOadLevel);
}

}  // namespace sr
