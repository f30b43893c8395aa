#pragma once
// Controller of a rival race: one end per race (the finish line or a fall), the result three
// seconds after a win with a fixed payout, the fail panel at once after a loss, and the race
// buttons. The countdown starts the race; nothing here does.
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "platform/VideoAds.h"
#include "shared/RaceController.h"

namespace sr {

class PositionGameManager;

class GameManager : public Component, public RaceController {
 public:
  Ref<SceneObject> finishingtagstart;
  Ref<SceneObject> FinishingtagFinal;
  Ref<TextLabel> FinishingPaneltext;
  Ref<TextLabel> FailPaneltext;
  bool iswin = false;
  float endingtimehold = 3;
  Ref<PositionGameManager> positionManager;
  Ref<TextLabel> GoldText;
  Ref<TextLabel> Pricetext;
  Ref<TextLabel> time;
  Ref<SceneObject> pausepanel;
  Ref<SceneObject> WinningPanel;
  Ref<SceneObject> failpanel;
  int StageNumber = 0;
  int Money = 0;
  int Gold = 0;
  int winningxp = 5;
  int winninggold = 10;
  std::vector<Ref<SceneObject>> gameobjecthide;
  std::vector<Ref<AudioSource>> audioman;

  void Awake() override;
  void Start() override;

  void WintheGame();
  void LossTheGame();
  void WinRace() override { WintheGame(); }
  void LoseRace() override { LossTheGame(); }
  bool raceOver() const override { return iswin; }

  void pauseaccess();
  void Resume();
  void MainMenu();
  void Next();
  void NextGame();
  void Retry();
  void RetryGame();
  void AccessRewindForm() {}
  void loadInt() {}
  void MyBan() {}
  void MyInterShow() {}
  void CarControllerAccessmanagement() {}

  void WaitForsecond();
  void FailPanelAccess();

 private:
  void WinningPanelAccess();
  void HideDetailAtover();
  void CalltheFinishingrewardFunction();
  void AddverShow();
  void HandleAdResult(ShowResult result);
  void EndRace(bool won);
};

}  // namespace sr
