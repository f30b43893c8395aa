/*
 * Starts a scene load and redraws the bar and the percentage from its progress once a frame until
 * it is done. Loadlevel only launches the sequence and returns; LoadAsynchronously does the work
 * over the following frames.
 */
#include "frontend/LoadingPage.h"

#include <cmath>
#include <memory>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scenes.h"

namespace sr {

SR_REGISTER_COMPONENT(LoadingPage) {
  r.Field("loadingscreen", &LoadingPage::loadingscreen);
  r.Field("loadingscreen1", &LoadingPage::loadingscreen1);
  r.Field("loadingscreen2", &LoadingPage::loadingscreen2);
  r.Field("loadingscreen3", &LoadingPage::loadingscreen3);
  r.Field("loadingscreen4", &LoadingPage::loadingscreen4);
  r.Field("slider", &LoadingPage::slider);
  r.Field("progressText", &LoadingPage::progressText);
  r.Method("Loadlevel", &LoadingPage::Loadlevel);
}

void LoadingPage::Awake() {
  // The first page keeps the slot. Once its scene is replaced the reference reads as none, and the
  // next page to wake takes over.
  if (!loadingpage) loadingpage = this;
}

void LoadingPage::Loadlevel(int sceneIndex) { StartSequence(LoadAsynchronously(sceneIndex)); }

// 0.45 gives half a bar, 0.9 a full one, and anything higher is clamped to 1.
float LoadingPage::BarFraction(float progress) { return Clamp01(progress / 0.9f); }

std::string LoadingPage::PercentText(float fraction) {
  // Progress arrives as floats: 0.45 / 0.9 may land a hair under one half, and the player
  // must still read 50%.
  double percent = std::floor(static_cast<double>(fraction) * 100.0 + 1e-4);
  return std::to_string(static_cast<int>(percent)) + "%";
}

void LoadingPage::ShowPicture(int number) {
  // The number counts from 1 and must lie in 1 to 4, since it indexes the array without a check.
  const Ref<SceneObject>* pictures[] = {&loadingscreen1, &loadingscreen2, &loadingscreen3, &loadingscreen4};
  if (SceneObject* picture = pictures[number - 1]->get()) picture->SetActive(true);
}

TimedSequence LoadingPage::LoadAsynchronously(int sceneIndex) {
  std::shared_ptr<AsyncSceneLoad> operation = Scenes::LoadAsync(sceneIndex);
  if (loadingscreen) loadingscreen->SetActive(true);
  ShowPicture(Random::Range(1, 4));
  // A null operation skips the loop, leaving the bar and text as they were.
  while (operation && !operation->isDone()) {
    float fraction = BarFraction(operation->progress());
    Log::Write("progressbar", fraction);
    if (slider) slider->SetValue(fraction);
    if (progressText) progressText->SetText(PercentText(fraction));
    // Gives the frame back; without this the loop would hold up the game until the load ended.
    co_await NextFrame();
  }
}

}  // namespace sr
