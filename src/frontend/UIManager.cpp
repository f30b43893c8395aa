/*
 * Switches the main menu's panels and keeps the control-style highlight and level label in step
 * with the progress store. Most panel openers first hide the whole gameallpanel list through
 * BackFromAnyPanel and then show their own panel. The chosen style lives in the store under
 * kCarControl, and Update reads it again on each call, so the highlight follows the stored value
 * and not the last button pressed. Several openers also report to the ad pacing through
 * adsCallTime.
 */
#include "frontend/UIManager.h"

#include "ads/MenuAdPacing.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/OpenUrl.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

namespace {
constexpr Color kWhite{1, 1, 1, 1};

// An image left unset in the scene is skipped, so a menu may lack some of the style buttons.
void Tint(const Ref<Image>& image, Color c) {
  if (Image* i = image.get()) i->SetColor(c);
}
}  // namespace

// Hidden on its own because StartingBack, not the panel list, is what handles this object
// elsewhere in the class.
void UIManager::Awake() { SetShown(BackFormMainmenuGarage, false); }

void UIManager::Start() {
  // The checkpoint race stores "Next" = 1 before it comes back here, to land on its list.
  if (ProgressStore::GetInt(kNext) == 1) NormalRacePanel();
  else BackFromAnyPanel();
}

// Both calls poll the store, so a style or level written by another component shows up without any
// notification.
void UIManager::Update() {
  TouchColorButton();
  ShowPlayerLevel();
}

// The old level serves as a high-water mark, and the label never shows less than it. With level 4
// and old level 6 the label reads 6 and the store is left alone; once level reaches 7, 7 is stored
// as the old level and shown.
void UIManager::ShowPlayerLevel() {
  level = ProgressStore::GetInt(kPlayerProfileLevel);
  const int old = ProgressStore::GetInt(kPlayerProfileOldLevel);
  int shown = level;
  if (level < old) shown = old;
  else ProgressStore::SetInt(kPlayerProfileOldLevel, level);
  if (TextLabel* t = playerleveltext.get()) t->SetText(std::to_string(shown));
}

// A race needs a control style, so 0 becomes 1, the touch buttons, before scene 1 loads. A style
// already chosen is kept.
void UIManager::PlayGame() {
  if (ProgressStore::GetInt(kCarControl) == 0) ProgressStore::SetInt(kCarControl, 1);
  Scenes::Load(1);
}

// Works as a toggle: ismore remembers that the last press opened the panel, so the next press only
// closes. Both presses count towards the ad pacing.
void UIManager::More() {
  adsCallTime();
  if (ismore) {
    ismore = false;
    BackFromAnyPanel();
    return;
  }
  // Hiding has to come before showing: if MorePanel is also in gameallpanel, the reverse order
  // would close it again at once. The other openers rely on the same order.
  BackFromAnyPanel();
  ismore = true;
  SetShown(MorePanel, true);
}

// The same toggle as More, with its own flag and without the ad count. The car details are opened
// together with the panel.
void UIManager::Cars() {
  if (iscar) {
    iscar = false;
    BackFromAnyPanel();
    return;
  }
  iscar = true;
  BackFromAnyPanel();
  SetShown(CarsPanel, true);
  SetShown(Cardetails, true);
}

// Besides counting the press as the other openers do, this one also calls for an interstitial
// before the panels change.
void UIManager::AboutUs() {
  adsCallTime();
  MenuAdPacing::Interstitial();
  BackFromAnyPanel();
  SetShown(aboutusPanel, true);
}

void UIManager::setting() {
  adsCallTime();
  BackFromAnyPanel();
  SetShown(settingpanel, true);
}

// Leaves the open panels as they are, so this one appears in addition to them.
void UIManager::AboutGame() {
  adsCallTime();
  SetShown(aBoutGame, true);
}

void UIManager::RaceButton() {
  BackFromAnyPanel();
  SetShown(RacePanel, true);
}

void UIManager::NormalRacePanel() {
  BackFromAnyPanel();
  SetShown(NormalRacingPanel, true);
}

void UIManager::Nameacces() {
  BackFromAnyPanel();
  SetShown(namePanel, true);
}

// Hides just what the scene lists in gameallpanel; a panel missing from that list stays open when
// another one is chosen.
void UIManager::BackFromAnyPanel() {
  for (const Ref<SceneObject>& p : gameallpanel) SetShown(p, false);
}

void UIManager::StartingBack() {
  SetShown(BackFormMainmenuGarage, false);
  SetShown(CarsPanel, false);
}

void UIManager::Shop() { SetShown(ShopConvertor, true); }

// Clears all three highlights first so that two styles never look selected, then stores the style
// and tints its button straight away. Update would reach the same colours from the stored value.
void UIManager::ChooseStyle(int style, Ref<Image>& image) {
  RemoveColor();
  ProgressStore::SetInt(kCarControl, style);
  Tint(image, colorselection);
}

void UIManager::SelectButton() { ChooseStyle(1, Touchbuttons); }
void UIManager::SelectTilt() { ChooseStyle(2, TiltButton); }
void UIManager::SelectSteering() { ChooseStyle(3, SteeringButton); }

void UIManager::RemoveColor() {
  for (const Ref<Image>* i : {&Touchbuttons, &TiltButton, &SteeringButton}) Tint(*i, kWhite);
}

// Style 2 tints images[1], the tilt button, and turns the other two white. A value outside 1 to 3
// returns early, which leaves the colours unchanged and keeps the index inside the array.
void UIManager::TouchColorButton() {
  const int style = ProgressStore::GetInt(kCarControl);
  if (style < 1 || style > 3) return;
  const Ref<Image>* images[] = {&Touchbuttons, &TiltButton, &SteeringButton};
  for (int s = 1; s <= 3; ++s) Tint(*images[s - 1], s == style ? colorselection : kWhite);
}

void UIManager::adsCallTime() { MenuAdPacing::Count(); }

// Only a web address may leave the game, and never through a shell (see OpenUrl).
void UIManager::MoreGame(std::string url) { OpenUrl(url.c_str()); }

SR_REGISTER_COMPONENT(UIManager) {
  r.Field("gameallpanel", &UIManager::gameallpanel);
  r.Field("MorePanel", &UIManager::MorePanel);
  r.Field("aboutusPanel", &UIManager::aboutusPanel);
  r.Field("settingpanel", &UIManager::settingpanel);
  r.Field("CarsPanel", &UIManager::CarsPanel);
  r.Field("Cardetails", &UIManager::Cardetails);
  r.Field("namePanel", &UIManager::namePanel);
  r.Field("aBoutGame", &UIManager::aBoutGame);
  r.Field("RacePanel", &UIManager::RacePanel);
  r.Field("NormalRacingPanel", &UIManager::NormalRacingPanel);
  r.Field("BackFormMainmenuGarage", &UIManager::BackFormMainmenuGarage);
  r.Field("ShopConvertor", &UIManager::ShopConvertor);
  r.Field("playerleveltext", &UIManager::playerleveltext);
  r.Field("colorselection", &UIManager::colorselection);
  r.Field("Touchbuttons", &UIManager::Touchbuttons);
  r.Field("TiltButton", &UIManager::TiltButton);
  r.Field("SteeringButton", &UIManager::SteeringButton);
  r.Method("PlayGame", &UIManager::PlayGame);
  r.Method("More", &UIManager::More);
  r.Method("Cars", &UIManager::Cars);
  r.Method("AboutUs", &UIManager::AboutUs);
  r.Method("setting", &UIManager::setting);
  r.Method("AboutGame", &UIManager::AboutGame);
  r.Method("RaceButton", &UIManager::RaceButton);
  r.Method("NormalRacePanel", &UIManager::NormalRacePanel);
  r.Method("Nameacces", &UIManager::Nameacces);
  r.Method("BackFromAnyPanel", &UIManager::BackFromAnyPanel);
  r.Method("StartingBack", &UIManager::StartingBack);
  r.Method("Shop", &UIManager::Shop);
  r.Method("SelectButton", &UIManager::SelectButton);
  r.Method("SelectTilt", &UIManager::SelectTilt);
  r.Method("SelectSteering", &UIManager::SelectSteering);
  r.Method("MoreGame", &UIManager::MoreGame);
}

}  // namespace sr
