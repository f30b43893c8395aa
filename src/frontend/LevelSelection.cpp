/*
 * Stores the chosen stage and scene, and opens scenes. Storing a stage and opening a scene are
 * separate calls; neither triggers the other.
 */
#include "frontend/LevelSelection.h"

#include "frontend/LoadingPage.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"

namespace sr {

void LevelSelection::Callingthelevel(int levelnumber) {
  const int location = ProgressStore::GetInt(kLocation);
  // The location picks the store key, so one outside the range leaves the store untouched.
  if (location < 1 || location > kEnvironmentCount) return;
  ProgressStore::SetInt(EnvironmentLevelKey(location), levelnumber);
}

void LevelSelection::Callthescene(int scene) {
  // Written before the load, and kept even when no loading page exists and nothing opens.
  ProgressStore::SetInt(kScene, scene);
  if (LoadingPage* page = LoadingPage::loadingpage.get()) page->Loadlevel(scene);
  else Log::Write("no loading page registered");
}

void LevelSelection::BackButton() { Scenes::Load(0); }

SR_REGISTER_COMPONENT(LevelSelection) {
  r.Method("Callingthelevel", &LevelSelection::Callingthelevel);
  r.Method("Callthescene", &LevelSelection::Callthescene);
  r.Method("BackButton", &LevelSelection::BackButton);
}

}  // namespace sr
