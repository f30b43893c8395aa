#include "race/GameManagerForChapter.h"

#include <string>

#include "frontend/LoadingPage.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"
#include "progress/ChapterProgress.h"
#include "progress/StoreKeys.h"
#include "shared/RaceNumbers.h"
#include "shared/SceneLinks.h"

namespace sr {

void GameManagerForChapter::Awake() {
  // The opening panel goes after one second; the rewind control, hidden here, comes back two
  // seconds after Start.
  StartSequence(startingaccess());
  SetShown(rewindButtonForm, false);
}

void GameManagerForChapter::Start() {
  startedAt_ = Time::time();
  Invoke("AccessRewindForm", &GameManagerForChapter::AccessRewindForm, 2.f);
}

// The stage clock counts from the scene's start, countdown included: so does the race's time.
float GameManagerForChapter::Elapsed() const { return Time::time() - startedAt_; }

TimedSequence GameManagerForChapter::startingaccess() {
  SetShown(startingpanel, true);
  co_await Wait(1.f);
  SetShown(startingpanel, false);
}

void GameManagerForChapter::WintheGame() {
  if (iswin) return;
  iswin = true;
  PublishEnd(true, Elapsed());
  Invoke("WaitForsecond", &GameManagerForChapter::WaitForsecond, endingtimehold);
}

void GameManagerForChapter::LossTheGame() {
  if (iswin) return;
  SetShown(failpanel, true);
  Log::Write("loss the match");
  iswin = true;
  PublishEnd(false, Elapsed());
}

void GameManagerForChapter::PausetheGame() {
  // The time scale outlives a scene change, which is why the menu and restart buttons load through
  // LoadSceneUnpaused.
  Time::SetTimeScale(0);
  SetShown(pausepanel, true);
}

void GameManagerForChapter::ResumetheGame() {
  Time::SetTimeScale(1);
  SetShown(pausepanel, false);
}

void GameManagerForChapter::MainMenutheGame() {
  LoadSceneUnpaused("mainmenu");
}

void GameManagerForChapter::ResetTheGame() {
  // Reloads the scene number saved in the store, so kScene must still hold the current race's
  // scene.
  LoadSceneUnpaused(ProgressStore::GetInt(kScene));
}

void GameManagerForChapter::NextGame() {
  // Back to the map on the panel of the stage that follows, which the win has just opened.
  const int stage = ProgressStore::GetInt(kSpawnpoint);
  // With a stage number outside 1 to 23 the stored map location is left alone, but the loading
  // page is still asked for level 1.
  if (stage >= 1 && stage <= kStages) {
    // Stage 10 leads to 11 and so to environment 3, while stage 23 has no successor and stays in
    // environment 5.
    ProgressStore::SetInt(kLocation, ChapterProgress::EnvironmentOf(stage < kStages ? stage + 1 : stage));
    ProgressStore::SetInt(kDirectNext, 1);
  }
  if (LoadingPage* page = LoadingPage::loadingpage.get()) page->Loadlevel(1);
  else Log::Write("no loading page registered");
}

// The payout has no check of its own for a repeated call; it relies on WintheGame scheduling this
// step once per race.
void GameManagerForChapter::WaitForsecond() {
  SetShown(FinishingPanel, true);
  CalltheFinishingrewardFunction();
}

void GameManagerForChapter::AccessRewindForm() { SetShown(rewindButtonForm, true); }

void GameManagerForChapter::CalltheFinishingrewardFunction() {
  const int n = ProgressStore::GetInt(kSpawnpoint);
  StageNumber = n;
  Log::Write("stage number", n);
  Money = ProgressStore::GetInt(kMoney);
  Gold = ProgressStore::GetInt(kGold);
  const int scene = ProgressStore::GetInt(kScene);
  if (n < 1 || n > kStages) {
    PublishPayout(0, 0);
    return;
  }
  const int moneyPrize = Moneyprice[n - 1], goldPrize = WiningGold[n - 1];
  Money = SaturatingAdd(Money, moneyPrize);
  Gold = SaturatingAdd(Gold, goldPrize);
  if (TextLabel* t = Pricetext.get()) t->SetText(std::to_string(moneyPrize));
  if (TextLabel* t = GoldText.get()) t->SetText(std::to_string(goldPrize));
  ProgressStore::SetInt(kMoney, Money);
  ProgressStore::SetInt(kGold, Gold);
  if (scene >= 2 && scene <= 11) ProgressStore::SetInt(kUnlocked, kStageCount * (scene - 2) + n + 1);
  if (n == 1) Log::Write("winning  match seducle0", ProgressStore::GetInt(kUnlocked));
  // Badges count the furthest stage won: replaying an early one takes none away.
  if (n > ProgressStore::GetInt(kBatches)) ProgressStore::SetInt(kBatches, n);
  ChapterProgress::RecordWin(n);
  PublishPayout(moneyPrize, goldPrize);
}

SR_REGISTER_COMPONENT(GameManagerForChapter) {
  r.Field("startingpanel", &GameManagerForChapter::startingpanel);
  r.Field("GoldText", &GameManagerForChapter::GoldText);
  r.Field("Pricetext", &GameManagerForChapter::Pricetext);
  r.Field("pausepanel", &GameManagerForChapter::pausepanel);
  r.Field("FinishingPanel", &GameManagerForChapter::FinishingPanel);
  r.Field("failpanel", &GameManagerForChapter::failpanel);
  r.Field("StageNumber", &GameManagerForChapter::StageNumber);
  r.Field("rewindButtonForm", &GameManagerForChapter::rewindButtonForm);
  // Both arrays hold one entry per stage, with stage 1 at index 0.
  r.Numbered("Moneyprice", &GameManagerForChapter::Moneyprice);
  r.Numbered("WiningGold", &GameManagerForChapter::WiningGold);
  r.Method("WintheGame", &GameManagerForChapter::WintheGame);
  r.Method("LossTheGame", &GameManagerForChapter::LossTheGame);
  r.Method("PausetheGame", &GameManagerForChapter::PausetheGame);
  r.Method("ResumetheGame", &GameManagerForChapter::ResumetheGame);
  r.Method("MainMenutheGame", &GameManagerForChapter::MainMenutheGame);
  r.Method("ResetTheGame", &GameManagerForChapter::ResetTheGame);
  r.Method("NextGame", &GameManagerForChapter::NextGame);
  r.Method("WaitForsecond", &GameManagerForChapter::WaitForsecond);
  r.Method("AccessRewindForm", &GameManagerForChapter::AccessRewindForm);
  r.Method("CalltheFinishingrewardFunction", &GameManagerForChapter::CalltheFinishingrewardFunction);
  r.Method("AddverShow", &GameManagerForChapter::AddverShow);
  r.Method("MyInterShow", &GameManagerForChapter::MyInterShow);
  r.Method("MyBan", &GameManagerForChapter::MyBan);
  r.Method("loadInt", &GameManagerForChapter::loadInt);
  r.Method("CarControllerAccessmanagement", &GameManagerForChapter::CarControllerAccessmanagement);
}

}  // namespace sr
