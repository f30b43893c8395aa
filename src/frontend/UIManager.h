#pragma once
// The main menu's second set of panels (more, about us, settings, cars, name, about game, race,
// normal racing), the control-style buttons with their highlight, the profile level label, the
// menu's interstitial pacing and the play that supplies a default control style.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class UIManager : public Component {
 public:
  std::vector<Ref<SceneObject>> gameallpanel;
  Ref<SceneObject> MorePanel;
  Ref<SceneObject> aboutusPanel;
  Ref<SceneObject> settingpanel;
  Ref<SceneObject> CarsPanel;
  Ref<SceneObject> Cardetails;
  Ref<SceneObject> namePanel;
  Ref<SceneObject> aBoutGame;
  Ref<SceneObject> RacePanel;
  Ref<SceneObject> NormalRacingPanel;
  Ref<SceneObject> BackFormMainmenuGarage;
  Ref<SceneObject> ShopConvertor;
  Ref<TextLabel> playerleveltext;
  Color colorselection{1.0f, 0.75f, 0.1f, 1};
  Ref<Image> Touchbuttons;
  Ref<Image> TiltButton;
  Ref<Image> SteeringButton;

  void Awake() override;
  void Start() override;
  void Update();

  void PlayGame();
  void More();
  void Cars();
  void AboutUs();
  void setting();
  void AboutGame();
  void RaceButton();
  void NormalRacePanel();
  void Nameacces();
  void BackFromAnyPanel();
  void StartingBack();
  void Shop();
  void SelectButton();
  void SelectTilt();
  void SelectSteering();
  void MoreGame(std::string url);

  void RemoveColor();
  void TouchColorButton();
  void adsCallTime();

 private:
  void ChooseStyle(int style, Ref<Image>& image);
  void ShowPlayerLevel();

  bool iscar = false;
  bool ismore = false;
  int level = 0;
};

}  // namespace sr
