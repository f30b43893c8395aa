#pragma once
// Controller of a chapter race scene: start panel, rewind control reveal, one end per race,
// the result panels' buttons and the stage payout.
#include <array>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "progress/StoreKeys.h"
#include "shared/RaceController.h"

namespace sr {

class GameManagerForChapter : public Component, public RaceController {
 public:
  static constexpr int kStages = kStageCount;

  Ref<SceneObject> startingpanel;
  Ref<TextLabel> GoldText;
  Ref<TextLabel> Pricetext;
  Ref<SceneObject> pausepanel;
  Ref<SceneObject> FinishingPanel;
  Ref<SceneObject> failpanel;
  int StageNumber = 0;
  Ref<SceneObject> rewindButtonForm;
  std::array<int, kStages> Moneyprice{};
  std::array<int, kStages> WiningGold{};

  void Awake() override;
  void Start() override;

  void WintheGame();
  void LossTheGame();
  void PausetheGame();
  void ResumetheGame();
  void MainMenutheGame();
  void ResetTheGame();
  void NextGame();
  void WaitForsecond();
  void AccessRewindForm();
  void CalltheFinishingrewardFunction();
  // Advertising hooks of this controller: intentionally empty.
  void AddverShow() {}
  void MyInterShow() {}
  void MyBan() {}
  void loadInt() {}
  void CarControllerAccessmanagement() {}

  void WinRace() override { WintheGame(); }
  void LoseRace() override { LossTheGame(); }
  bool raceOver() const override { return iswin; }

 private:
  TimedSequence startingaccess();
  float Elapsed() const;

  bool iswin = false;
  float endingtimehold = 3;
  int Money = 0;
  int Gold = 0;
  float startedAt_ = 0;
};

}  // namespace sr
