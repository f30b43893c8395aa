#include "modes/GameManager.h"

#include <string>

#include "ads/RaceVideoAd.h"
#include "mechanics/WatchTimer.h"
#include "modes/PositionGameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "progress/StoreKeys.h"
#include "shared/RaceNumbers.h"
#include "shared/SceneLinks.h"

namespace sr {

void GameManager::Awake() {
  // The time scale is set back to 1 here because pauseaccess sets it to 0, and a race must start
  // with its clock running.
  Time::SetTimeScale(1);
  Time::SetTargetFrameRate(60);
  // The lookup on this same object replaces a positionManager set from the scene.
  positionManager = object().GetComponent<PositionGameManager>();
}

void GameManager::Start() {
  SetShown(finishingtagstart, true);
  SetShown(FinishingtagFinal, false);
  // One stored volume is read once and applied to each listed source, so a change made in the
  // store during the race is not picked up here.
  const float volume = ProgressStore::GetFloat(kSound);
  for (const Ref<AudioSource>& a : audioman)
    if (AudioSource* s = a.get()) s->SetVolume(volume);
  const std::string name = ProgressStore::GetString(kProfileName);
  if (TextLabel* t = FinishingPaneltext.get()) t->SetText(name);
  if (TextLabel* t = FailPaneltext.get()) t->SetText(name);
}

// Freezes the position label where it stood and swaps the race tag for the final one. The race's
// time is the stopwatch's reading (it starts with GO), so the win panel and its best line agree.
void GameManager::EndRace(bool won) {
  if (PositionGameManager* p = positionManager.get()) p->SetEnabled(false);
  iswin = true;
  WatchTimer* w = WatchTimer::time.get();
  PublishEnd(won, w ? w->Seconds() : Time::time());
  SetShown(finishingtagstart, false);
  SetShown(FinishingtagFinal, true);
}

void GameManager::WintheGame() {
  if (iswin) return;
  EndRace(true);
  Invoke("WaitForsecond", &GameManager::WaitForsecond, endingtimehold);
}

void GameManager::LossTheGame() {
  if (iswin) return;
  EndRace(false);
  SetShown(failpanel, true);
  Invoke("FailPanelAccess", &GameManager::FailPanelAccess, 2.f);
}

void GameManager::WaitForsecond() {
  AddverShow();
  WinningPanelAccess();
  HideDetailAtover();
  CalltheFinishingrewardFunction();
}

// The race's own time, read as its best line reads it; not a reading saved by another race.
void GameManager::WinningPanelAccess() {
  if (TextLabel* t = time.get()) t->SetText(ClockText(outcome().time, true));
  SetShown(WinningPanel, true);
}

void GameManager::HideDetailAtover() {
  for (const Ref<SceneObject>& o : gameobjecthide) SetShown(o, false);
}

void GameManager::FailPanelAccess() {
  HideDetailAtover();
  AddverShow();
}

// Every win pays, a repeated one too; "Unlocked" follows this stage even when it stood higher.
void GameManager::CalltheFinishingrewardFunction() {
  StageNumber = ProgressStore::GetInt(kSpawnpoint);
  Log::Write("stage number", StageNumber);
  Money = SaturatingAdd(ProgressStore::GetInt(kMoney), winningxp);
  Gold = SaturatingAdd(ProgressStore::GetInt(kGold), winninggold);
  if (TextLabel* t = Pricetext.get()) t->SetText(std::to_string(winningxp));
  if (TextLabel* t = GoldText.get()) t->SetText(std::to_string(winninggold));
  ProgressStore::SetInt(kMoney, Money);
  ProgressStore::SetInt(kGold, Gold);
  ProgressStore::SetInt(kUnlocked, SaturatingAdd(StageNumber, 1));
  ProgressStore::SetInt(kPlayerProfileLevel, StageNumber);
  PublishPayout(winningxp, winninggold);
}

// Nothing is paid for an ad here.
void GameManager::AddverShow() { RaceVideoAd::ShowPlacement(*this, &GameManager::HandleAdResult); }

void GameManager::HandleAdResult(ShowResult result) { RaceVideoAd::LogResult(result); }

void GameManager::pauseaccess() {
  SetShown(pausepanel, true);
  // Scale 0 stops scaled game time until Resume or a scene button restores it.
  Time::SetTimeScale(0);
}

void GameManager::Resume() {
  SetShown(pausepanel, false);
  Time::SetTimeScale(1);
}

void GameManager::MainMenu() {
  Log::Write("MainMenu");
  LoadSceneUnpaused("mainmenu");
}

void GameManager::Next() {
  Log::Write("Next");
  // Loads by build index, as NextGame does, so the order of scenes in the build decides where this
  // leads.
  LoadSceneUnpaused(1);
}

void GameManager::NextGame() {
  LoadSceneUnpaused(1);
}

void GameManager::Retry() {
  Log::Write("retry");
  // Reloading the running scene by its own index lets one button serve whichever race is active.
  LoadSceneUnpaused(Scenes::activeIndex());
}

void GameManager::RetryGame() {
  LoadSceneUnpaused(0);
}

SR_REGISTER_COMPONENT(GameManager) {
  r.Field("finishingtagstart", &GameManager::finishingtagstart);
  r.Field("FinishingtagFinal", &GameManager::FinishingtagFinal);
  r.Field("FinishingPaneltext", &GameManager::FinishingPaneltext);
  r.Field("FailPaneltext", &GameManager::FailPaneltext);
  r.Field("iswin", &GameManager::iswin);
  r.Field("endingtimehold", &GameManager::endingtimehold);
  r.Field("positionManager", &GameManager::positionManager);
  r.Field("GoldText", &GameManager::GoldText);
  r.Field("Pricetext", &GameManager::Pricetext);
  r.Field("time", &GameManager::time);
  r.Field("pausepanel", &GameManager::pausepanel);
  r.Field("WinningPanel", &GameManager::WinningPanel);
  r.Field("failpanel", &GameManager::failpanel);
  r.Field("StageNumber", &GameManager::StageNumber);
  r.Field("Money", &GameManager::Money);
  r.Field("Gold", &GameManager::Gold);
  r.Field("winningxp", &GameManager::winningxp);
  r.Field("winninggold", &GameManager::winninggold);
  r.Field("gameobjecthide", &GameManager::gameobjecthide);
  r.Field("audioman", &GameManager::audioman);
  r.Method("WintheGame", &GameManager::WintheGame);
  r.Method("LossTheGame", &GameManager::LossTheGame);
  r.Method("pauseaccess", &GameManager::pauseaccess);
  r.Method("Resume", &GameManager::Resume);
  r.Method("MainMenu", &GameManager::MainMenu);
  r.Method("Next", &GameManager::Next);
  r.Method("NextGame", &GameManager::NextGame);
  r.Method("Retry", &GameManager::Retry);
  r.Method("RetryGame", &GameManager::RetryGame);
  // This method and the four registered after it have empty bodies in the class, so calling them
  // by name does nothing.
  r.Method("AccessRewindForm", &GameManager::AccessRewindForm);
  r.Method("loadInt", &GameManager::loadInt);
  r.Method("MyBan", &GameManager::MyBan);
  r.Method("MyInterShow", &GameManager::MyInterShow);
  r.Method("CarControllerAccessmanagement", &GameManager::CarControllerAccessmanagement);
  r.Method("WaitForsecond", &GameManager::WaitForsecond);
  r.Method("FailPanelAccess", &GameManager::FailPanelAccess);
}

}  // namespace sr
