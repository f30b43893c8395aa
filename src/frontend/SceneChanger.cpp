/*
 * Opens a scene in one of three ways: by build index or by name through LoadSceneUnpaused, or by
 * index behind the loading page.
 */
#include "frontend/SceneChanger.h"

#include "frontend/LoadingPage.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "shared/SceneLinks.h"

namespace sr {

void SceneChanger::LoadScene(int buildIndex) {
  LoadSceneUnpaused(buildIndex);
}

void SceneChanger::LoadSceneNamed(std::string name) {
  LoadSceneUnpaused(name);
}

void SceneChanger::LoadBehindLoadingScreen(int buildIndex) {
  // Without a registered page the scene loads directly, whereas LevelSelection::Callthescene only
  // logs.
  if (LoadingPage* page = LoadingPage::loadingpage.get()) page->Loadlevel(buildIndex);
  else Scenes::Load(buildIndex);
}

SR_REGISTER_COMPONENT(SceneChanger) {
  r.Method("LoadScene", &SceneChanger::LoadScene);
  r.Method("LoadSceneNamed", &SceneChanger::LoadSceneNamed);
  r.Method("LoadBehindLoadingScreen", &SceneChanger::LoadBehindLoadingScreen);
}

}  // namespace sr
