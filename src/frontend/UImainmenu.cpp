/*
 * Moves between the main menu, the garage and the settings pages by showing and hiding scene
 * objects. No current page is remembered: each method sets the visibility of the panels it knows
 * about, so every way in needs a matching way back. Settings has a second layer, where a page
 * replaces the settings panel and BackfromSetting or a style choice brings it back. The control
 * style is the one value written to the store here.
 */
#include "frontend/UImainmenu.h"

#include "frontend/LoadingPage.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/OpenUrl.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

// The menu opens outside the garage, so the garage's controls start hidden whatever the scene had
// set.
void UImainmenu::Start() { ShowButtons(false); }

void UImainmenu::ShowButtons(bool shown) {
  for (const Ref<SceneObject>& b : buttons) SetShown(b, shown);
}

// Goes through the shared loading page, which must have registered itself first; without one the
// press is only logged and no scene loads.
void UImainmenu::play() {
  if (LoadingPage* page = LoadingPage::loadingpage.get()) page->Loadlevel(1);
  else Log::Write("no loading page registered");
}

// Loads its scene by name and directly, without the loading page that play needs.
void UImainmenu::PlayAccess() { Scenes::Load("MAPPING"); }

// Opens the garage panel and leaves the rest of the switch to GarageAccess, which can also be
// called alone when that panel needs no change.
void UImainmenu::garagepanel() {
  SetShown(panelgarage, true);
  GarageAccess();
}

void UImainmenu::GarageAccess() {
  SetShown(panelmainmenu, false);
  ShowButtons(true);
}

// Undoes both garagepanel and GarageAccess, so it fits either way in.
void UImainmenu::BackFromGarage() {
  SetShown(panelmainmenu, true);
  SetShown(panelgarage, false);
  ShowButtons(false);
}

// These three open over the main menu without hiding it; BackButtonAccess closes them.
void UImainmenu::profilepanel() { SetShown(panelprofile, true); }
void UImainmenu::settingpanel() { SetShown(panelsetting, true); }
void UImainmenu::Shoppanel() { SetShown(panelShop, true); }

// Closes all four side panels without asking which was open. The settings sub-pages are not among
// them; BackfromSetting handles those.
void UImainmenu::BackButtonAccess() {
  SetShown(panelmainmenu, true);
  for (const Ref<SceneObject>* p : {&panelprofile, &panelaboutus, &panelsetting, &panelShop}) SetShown(*p, false);
}

// The page takes the place of the settings panel, as with the sound and graphics pages below, so
// that the two don't overlap.
void UImainmenu::ControlAccess() {
  SetShown(panelsetting, false);
  SetShown(control, true);
}

void UImainmenu::soundAccess() {
  SetShown(panelsetting, false);
  SetShown(Sound, true);
}

void UImainmenu::GraphicsAccess() {
  SetShown(panelsetting, false);
  SetShown(Graphics, true);
}

// One way back for all three pages: hiding those that were not open changes nothing.
void UImainmenu::BackfromSetting() {
  SetShown(panelsetting, true);
  for (const Ref<SceneObject>* p : {&control, &Graphics, &Sound}) SetShown(*p, false);
}

// Choosing a style also leaves the control page, so no separate back press is needed. The numbers
// 1 for buttons, 2 for tilt and 3 for steering are those UIManager uses for its highlight, and
// must stay the same in both.
void UImainmenu::ChooseStyle(int style) {
  ProgressStore::SetInt(kCarControl, style);
  SetShown(panelsetting, true);
  SetShown(control, false);
}

void UImainmenu::SelectButton() { ChooseStyle(1); }
void UImainmenu::SelectTilt() { ChooseStyle(2); }
void UImainmenu::SelectSteering() { ChooseStyle(3); }

// The address is scene content, but only a web address may leave the game: the opener refuses
// anything else and never goes through a shell.
void UImainmenu::MoreGames(std::string _moreUrl) { OpenUrl(_moreUrl.c_str()); }

SR_REGISTER_COMPONENT(UImainmenu) {
  r.Field("panelmainmenu", &UImainmenu::panelmainmenu);
  r.Field("panelgarage", &UImainmenu::panelgarage);
  r.Field("panelprofile", &UImainmenu::panelprofile);
  r.Field("panelaboutus", &UImainmenu::panelaboutus);
  r.Field("panelsetting", &UImainmenu::panelsetting);
  r.Field("panelShop", &UImainmenu::panelShop);
  r.Field("control", &UImainmenu::control);
  r.Field("Sound", &UImainmenu::Sound);
  r.Field("Graphics", &UImainmenu::Graphics);
  r.Field("buttons", &UImainmenu::buttons);
  r.Method("play", &UImainmenu::play);
  r.Method("PlayAccess", &UImainmenu::PlayAccess);
  r.Method("garagepanel", &UImainmenu::garagepanel);
  r.Method("GarageAccess", &UImainmenu::GarageAccess);
  r.Method("BackFromGarage", &UImainmenu::BackFromGarage);
  r.Method("profilepanel", &UImainmenu::profilepanel);
  r.Method("settingpanel", &UImainmenu::settingpanel);
  r.Method("Shoppanel", &UImainmenu::Shoppanel);
  r.Method("BackButtonAccess", &UImainmenu::BackButtonAccess);
  r.Method("ControlAccess", &UImainmenu::ControlAccess);
  r.Method("soundAccess", &UImainmenu::soundAccess);
  r.Method("GraphicsAccess", &UImainmenu::GraphicsAccess);
  r.Method("BackfromSetting", &UImainmenu::BackfromSetting);
  r.Method("SelectButton", &UImainmenu::SelectButton);
  r.Method("SelectTilt", &UImainmenu::SelectTilt);
  r.Method("SelectSteering", &UImainmenu::SelectSteering);
  r.Method("MoreGames", &UImainmenu::MoreGames);
}

}  // namespace sr
