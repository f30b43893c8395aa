#pragma once
// The main menu's first set of panels: garage, profile, about, settings with its control, sound
// and graphics pages, shop; the control-style buttons of the control page and the two plays.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class UImainmenu : public Component {
 public:
  Ref<SceneObject> panelmainmenu;
  Ref<SceneObject> panelgarage;
  Ref<SceneObject> panelprofile;
  Ref<SceneObject> panelaboutus;
  Ref<SceneObject> panelsetting;
  Ref<SceneObject> panelShop;
  Ref<SceneObject> control;
  Ref<SceneObject> Sound;
  Ref<SceneObject> Graphics;
  std::vector<Ref<SceneObject>> buttons;  // the garage's controls, shown only while it is open

  void Start() override;

  void play();
  void PlayAccess();
  void garagepanel();
  void GarageAccess();
  void BackFromGarage();
  void profilepanel();
  void settingpanel();
  void Shoppanel();
  void BackButtonAccess();
  void ControlAccess();
  void soundAccess();
  void GraphicsAccess();
  void BackfromSetting();
  void SelectButton();
  void SelectTilt();
  void SelectSteering();
  void MoreGames(std::string _moreUrl);

 private:
  void ShowButtons(bool shown);
  void ChooseStyle(int style);
};

}  // namespace sr
