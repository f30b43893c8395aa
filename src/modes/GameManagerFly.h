#pragma once
// Controller of a checkpoint race: the finish wins, the clock or a blast loses; after a win a
// short celebration, the result and a payout that grows with the chosen level, raising the
// level board's unlock mark. Also the race buttons, which light up when pressed.
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "platform/VideoAds.h"
#include "shared/RaceController.h"

namespace sr {

class GameManagerFly : public Component, public RaceController {
 public:
  Ref<SceneObject> pausepanel;
  Ref<SceneObject> WinningPanel;
  Ref<SceneObject> failpanel;
  int StageNumber = 0;
  int Money = 0;
  int Gold = 0;
  Ref<TextLabel> GoldText;
  Ref<TextLabel> Pricetext;
  Ref<TextLabel> time;
  bool iswin = false;
  int carcontrol = 0;
  Ref<SceneObject> RewardPanel;
  Ref<Image> mainmenu1, MainMenu2, MainMenu3;
  Ref<Image> reply1, reply2, reply3;
  Ref<Image> next1, next2, next3;
  Ref<Image> Resumeb;
  Color Green{0.15f, 0.75f, 0.3f, 1};
  Color Pink{0.95f, 0.45f, 0.65f, 1};
  Ref<SceneObject> Drivecamera;
  Ref<SceneObject> WinningCelebration;
  Ref<SceneObject> PlayerCar;
  Ref<AudioSource> Winningsound;

  void Start() override;

  void WinMatch();
  void LossMatch();
  void WinRace() override { WinMatch(); }
  void LoseRace() override { LossMatch(); }
  bool raceOver() const override { return iswin; }

  void pauseaccess();
  void Resume();
  void MainMenu();
  void Next();
  void Retry();
  void AddverShow();
  void HandleAdResult(ShowResult result);
  void loadInt() {}
  void MyInterShow() {}
  void MyBan() {}

  void GameFinishing();
  void WinningCollection();
  void Callingads();

 private:
  void DisableColor();
  void CalltheFinishingrewardFunction();
  void Unlockedsystem();
  void ApplyControlStyle();

  // Seconds from the cars' release, as the win panel shows it.
  float Elapsed() const;

  double startedAt_ = 0;
};

}  // namespace sr
