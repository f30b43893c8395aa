#include "modes/GameManagerFly.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ads/RaceVideoAd.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/VehicleSettings.h"
#include "progress/StoreKeys.h"
#include "shared/PlayerCar.h"
#include "shared/RaceNumbers.h"
#include "shared/SceneLinks.h"

namespace sr {

namespace {
void Paint(const Ref<Image>& image, Color c) {
  // An image the scene left unset is skipped, so the button lists may have gaps.
  if (Image* i = image.get()) i->SetColor(c);
}

constexpr int kFreeMode = 1;
constexpr int kMapScene = 1;

bool FreeRide() { return ProgressStore::GetInt(kPlayerMode) == kFreeMode; }

// A level far out of range must not wrap the prize into a debt.
int Clamped(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void GameManagerFly::Start() {
  // These lookups by name replace references set from the scene. A missing sound object leaves
  // Winningsound null, and WinMatch then plays nothing.
  SceneObject* sound = Scenes::Find("Winningsound");
  Winningsound = sound ? sound->GetComponent<AudioSource>() : nullptr;
  Drivecamera = Scenes::Find("DriveCamera");
  PlayerCar = Scenes::Find(kPlayerCarName);
  DisableColor();
  RewardPanel = Scenes::Find("DriveCanvas/RewardPanel");
  SetShown(RewardPanel, false);
  ApplyControlStyle();
  // Kept as a double and narrowed only after the subtraction in WinMatch, so fractions of a second
  // survive a long session.
  startedAt_ = Time::timeExact();
}

// "CarControl" 0 (never chosen) keeps the vehicle package's own style.
void GameManagerFly::ApplyControlStyle() {
  carcontrol = ProgressStore::GetInt(kCarControl);
  switch (carcontrol) {
    case 3: VehicleSettings::SetControlStyle(VehicleSettings::SteeringWheel); break;
    case 2: VehicleSettings::SetControlStyle(VehicleSettings::Tilt); break;
    case 1: VehicleSettings::SetControlStyle(VehicleSettings::TouchButtons); break;
    // Any stored value outside 1 to 3 ends here as well and changes nothing.
    default: break;
  }
}

// Pink is the resting colour of all ten button images; MainMenu, Next and Retry paint their own
// three Green when pressed.
void GameManagerFly::DisableColor() {
  for (const Ref<Image>* b : {&mainmenu1, &MainMenu2, &MainMenu3, &reply1, &reply2, &reply3, &next1, &next2, &next3,
                              &Resumeb})
    Paint(*b, Pink);
}

void GameManagerFly::WinMatch() {
  if (iswin) return;
  if (AudioSource* s = Winningsound.get()) s->Play();
  Invoke("GameFinishing", &GameManagerFly::GameFinishing, 1.f);
  iswin = true;
  PublishEnd(true, Elapsed());
  Log::Write("win the match");
  Invoke("WinningCollection", &GameManagerFly::WinningCollection, 6.f);
}

float GameManagerFly::Elapsed() const {
  return std::max(0.f, static_cast<float>(Time::timeExact() - startedAt_) - kCarsReleasedAt);
}

void GameManagerFly::GameFinishing() {
  // The car and the drive camera are switched off together with the celebration coming on, so the
  // view passes from one to the other in a single step.
  SetShown(PlayerCar, false);
  SetShown(WinningCelebration, true);
  SetShown(Drivecamera, false);
}

// The panel shows the time the race really took, read as its best line reads it.
void GameManagerFly::WinningCollection() {
  if (TextLabel* t = time.get()) t->SetText(ClockText(outcome().time, true));
  SetShown(WinningPanel, true);
  CalltheFinishingrewardFunction();
  Invoke("Callingads", &GameManagerFly::Callingads, 2.f);
}

void GameManagerFly::CalltheFinishingrewardFunction() {
  RaceVideoAd::RequestRewarded();
  StageNumber = ProgressStore::GetInt(kSpawnpoint);
  Log::Write("stage number", StageNumber);
  // Unlockedsystem adds the prize to these two fields and stores the sums, so they must be loaded
  // from the store before it is called.
  Money = ProgressStore::GetInt(kMoney);
  Gold = ProgressStore::GetInt(kGold);
  Unlockedsystem();
}

// A free ride pays the base prize and leaves the level list alone, whatever level was picked
// last; a level below 0 (only a hand-edited store holds one) pays as level 0, never a debt.
void GameManagerFly::Unlockedsystem() {
  const bool freeRide = FreeRide();
  const int level = freeRide ? 0 : std::max(0, ProgressStore::GetInt(kGamelevel));
  const int money = Clamped(50LL * level + 50);
  const int gold = Clamped(10LL * level + 10);
  if (TextLabel* t = Pricetext.get()) t->SetText(std::to_string(money));
  if (TextLabel* t = GoldText.get()) t->SetText(std::to_string(gold));
  Money = SaturatingAdd(Money, money);
  Gold = SaturatingAdd(Gold, gold);
  ProgressStore::SetInt(kMoney, Money);
  ProgressStore::SetInt(kGold, Gold);
  if (!freeRide && level >= ProgressStore::GetInt(kUnlockedFunction)) ProgressStore::SetInt(kUnlockedFunction, level);
  PublishPayout(money, gold);
}

void GameManagerFly::LossMatch() {
  if (iswin) return;
  iswin = true;
  PublishEnd(false, Elapsed());
  Log::Write("Loss the match");
  SetShown(failpanel, true);
  Invoke("Callingads", &GameManagerFly::Callingads, 2.f);
}

// The mobile rewarded video, or the second service's fallback when none is loaded.
void GameManagerFly::Callingads() { RaceVideoAd::RequestRewarded(); }

// The win and loss steps request their ads through Callingads; this one is offered by its
// registered name, and its result is only logged.
void GameManagerFly::AddverShow() { RaceVideoAd::ShowPlacement(*this, &GameManagerFly::HandleAdResult); }

void GameManagerFly::HandleAdResult(ShowResult result) { RaceVideoAd::LogResult(result); }

void GameManagerFly::pauseaccess() {
  SetShown(pausepanel, true);
  Time::SetTimeScale(0);
}

void GameManagerFly::Resume() {
  // Only the pause is undone: the panel closes and time runs at normal speed again, with the race
  // state untouched.
  SetShown(pausepanel, false);
  Time::SetTimeScale(1);
}

void GameManagerFly::MainMenu() {
  for (const Ref<Image>* b : {&mainmenu1, &MainMenu2, &MainMenu3}) Paint(*b, Green);
  Log::Write("MainMenu");
  // Stored before the scene loads, so the value is in place when the next scene starts. MainMenu
  // leaves 0 and Next leaves 1; Retry does not touch the key.
  ProgressStore::SetInt(kNext, 0);
  LoadSceneUnpaused("mainmenu");
}

// A free ride came from the map and goes back there; a level of the list goes back to the list.
void GameManagerFly::Next() {
  for (const Ref<Image>* b : {&next1, &next2, &next3}) Paint(*b, Green);
  Log::Write("Next");
  const bool freeRide = FreeRide();
  ProgressStore::SetInt(kNext, freeRide ? 0 : 1);
  LoadSceneUnpaused(freeRide ? kMapScene : 0);
}

void GameManagerFly::Retry() {
  for (const Ref<Image>* b : {&reply1, &reply2, &reply3}) Paint(*b, Green);
  Log::Write("retry");
  LoadSceneUnpaused(Scenes::activeIndex());
}

SR_REGISTER_COMPONENT(GameManagerFly) {
  r.Field("pausepanel", &GameManagerFly::pausepanel);
  r.Field("WinningPanel", &GameManagerFly::WinningPanel);
  r.Field("failpanel", &GameManagerFly::failpanel);
  r.Field("StageNumber", &GameManagerFly::StageNumber);
  r.Field("Money", &GameManagerFly::Money);
  r.Field("Gold", &GameManagerFly::Gold);
  r.Field("GoldText", &GameManagerFly::GoldText);
  r.Field("Pricetext", &GameManagerFly::Pricetext);
  r.Field("time", &GameManagerFly::time);
  r.Field("iswin", &GameManagerFly::iswin);
  r.Field("carcontrol", &GameManagerFly::carcontrol);
  r.Field("RewardPanel", &GameManagerFly::RewardPanel);
  r.Field("mainmenu1", &GameManagerFly::mainmenu1);
  r.Field("MainMenu2", &GameManagerFly::MainMenu2);
  r.Field("MainMenu3", &GameManagerFly::MainMenu3);
  r.Field("reply1", &GameManagerFly::reply1);
  r.Field("reply2", &GameManagerFly::reply2);
  r.Field("reply3", &GameManagerFly::reply3);
  r.Field("next1", &GameManagerFly::next1);
  r.Field("next2", &GameManagerFly::next2);
  r.Field("next3", &GameManagerFly::next3);
  r.Field("Resumeb", &GameManagerFly::Resumeb);
  r.Field("Green", &GameManagerFly::Green);
  r.Field("Pink", &GameManagerFly::Pink);
  r.Field("Drivecamera", &GameManagerFly::Drivecamera);
  r.Field("WinningCelebration", &GameManagerFly::WinningCelebration);
  r.Field("PlayerCar", &GameManagerFly::PlayerCar);
  r.Field("Winningsound", &GameManagerFly::Winningsound);
  r.Method("WinMatch", &GameManagerFly::WinMatch);
  r.Method("LossMatch", &GameManagerFly::LossMatch);
  r.Method("pauseaccess", &GameManagerFly::pauseaccess);
  r.Method("Resume", &GameManagerFly::Resume);
  r.Method("MainMenu", &GameManagerFly::MainMenu);
  r.Method("Next", &GameManagerFly::Next);
  r.Method("Retry", &GameManagerFly::Retry);
  r.Method("AddverShow", &GameManagerFly::AddverShow);
  // This method and the two after it have empty bodies in the class, so a call by name has no
  // effect.
  r.Method("loadInt", &GameManagerFly::loadInt);
  r.Method("MyInterShow", &GameManagerFly::MyInterShow);
  r.Method("MyBan", &GameManagerFly::MyBan);
  r.Method("GameFinishing", &GameManagerFly::GameFinishing);
  r.Method("WinningCollection", &GameManagerFly::WinningCollection);
  r.Method("Callingads", &GameManagerFly::Callingads);
}

}  // namespace sr
