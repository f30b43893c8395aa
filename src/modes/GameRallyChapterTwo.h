#pragma once
// Stage layout of the second chapter scene (stages 16 to 23): activates the stage's start point
// and swaps the intro camera for the race camera shortly after the start.
#include <array>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "progress/StoreKeys.h"

namespace sr {

class GameRallyChapterTwo : public Component {
 public:
  static constexpr int kFirstStage = 16;
  static constexpr int kStages = kStageCount - kFirstStage + 1;

  std::array<Ref<SceneObject>, kStages> point{};  // point1 .. point8: stages 16 .. 23
  Ref<SceneObject> CamDrive;
  Ref<SceneObject> Camera2;
  int spawnpointok = 0;

  void Start() override;

  void MainCameraAccess();
  void RestartGameManager();
  void Mainmenu();
};

}  // namespace sr
