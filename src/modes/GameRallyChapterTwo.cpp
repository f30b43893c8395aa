#include "modes/GameRallyChapterTwo.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

void GameRallyChapterTwo::Start() {
  Invoke("MainCameraAccess", &GameRallyChapterTwo::MainCameraAccess, 0.2f);
  spawnpointok = ProgressStore::GetInt(kSpawnpoint);
  // Compared before subtracting: any stored int is possible, the lowest included.
  if (spawnpointok >= kFirstStage && spawnpointok < kFirstStage + kStages)
    SetShown(point[static_cast<size_t>(spawnpointok - kFirstStage)], true);
}

void GameRallyChapterTwo::MainCameraAccess() {
  SetShown(Camera2, false);
  SetShown(CamDrive, true);
}

// Both buttons may be pressed from the pause panel: the next scene must not start frozen.
void GameRallyChapterTwo::RestartGameManager() {
  LoadSceneUnpaused("Race 02");
}

void GameRallyChapterTwo::Mainmenu() {
  LoadSceneUnpaused("mainmenu");
}

SR_REGISTER_COMPONENT(GameRallyChapterTwo) {
  r.Numbered("point", &GameRallyChapterTwo::point);
  r.Field("CamDrive", &GameRallyChapterTwo::CamDrive);
  r.Field("Camera2", &GameRallyChapterTwo::Camera2);
  r.Field("spawnpointok", &GameRallyChapterTwo::spawnpointok);
  r.Method("MainCameraAccess", &GameRallyChapterTwo::MainCameraAccess);
  r.Method("RestartGameManager", &GameRallyChapterTwo::RestartGameManager);
  r.Method("Mainmenu", &GameRallyChapterTwo::Mainmenu);
}

}  // namespace sr
