#pragma once
// Opens every race: holds the cars and the race displays back, counts 3, 2, 1 and GO, releases
// the cars when the 1 shows, then raises the background music over the first minutes.
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/VehicleController.h"

namespace sr {

class PositionGameManager;

class CountDown : public Component {
 public:
  Ref<SceneObject> countdown3;
  Ref<SceneObject> countdown2;
  Ref<SceneObject> countdown1;
  Ref<SceneObject> GO;
  Ref<SceneObject> timerWatch;
  Ref<SceneObject> pausebuttonVisible;
  Ref<AudioSource> soundsource;
  Ref<AudioSource> go321;
  Ref<SceneObject> Camera1;
  Ref<SceneObject> MainCamera;
  Ref<PositionGameManager> positioningManager;
  std::vector<Ref<SceneObject>> ControllerUi;
  Ref<SceneObject> Playercarmotion;
  std::vector<Ref<VehicleController>> controlcar;

  void Awake() override;
  void Start() override;

  void RaceCar();

 private:
  TimedSequence CountStart();
  void ReleaseCars();
  void ShowRaceDisplays();
  void SetMusic(float volume);
  void ShowControllerUi(bool shown);
};

}  // namespace sr
