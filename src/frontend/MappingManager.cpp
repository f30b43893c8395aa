/*
 * Brings a stage panel in line with the stored progress. UnlockingThestage sets campny, which
 * Covers and Markers need to pick their lists, and reads two stage numbers: the newest unlocked
 * and the one last shown. A newer unlock goes to StageUnlocked, anything else to StagePreview,
 * which also scrolls the strip to the marker. Both work through Uncover and store the stage they
 * used as the previous one.
 */
#include "frontend/MappingManager.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

void MappingManager::Start() { UnlockingThestage(); }

std::vector<Ref<SceneObject>>* MappingManager::Covers() {
  std::vector<Ref<SceneObject>>* all[] = {&stageunlockEnv1, &stageunlockEnv2, &stageunlockEnv3, &stageunlockEnv4,
                                          &stageunlockEnv5};
  // Any other campny gives null, which callers must test. The array holds five lists, so
  // kEnvironmentCount must not exceed five.
  return campny >= 1 && campny <= kEnvironmentCount ? all[campny - 1] : nullptr;
}

std::vector<Ref<Image>>* MappingManager::Markers() {
  std::vector<Ref<Image>>* all[] = {&stageEnv1, &stageEnv2, &stageEnv3, &stageEnv4, &stageEnv5};
  return campny >= 1 && campny <= kEnvironmentCount ? all[campny - 1] : nullptr;
}

void MappingManager::UnlockingThestage() {
  campny = ProgressStore::GetInt(kLocation);
  // With a location out of range both numbers keep their old values, but Covers then returns null
  // and neither branch touches the panel or the store.
  if (campny >= 1 && campny <= kEnvironmentCount) {
    stageunlockEnv1s = ProgressStore::GetInt(EnvironmentLevelUnlockedKey(campny));
    previousstageEnv1s = ProgressStore::GetInt(PreviousStageKey(campny));
  }
  // With 4 unlocked and 3 shown before, stage 4 is new and 4 is stored as previous; the next call
  // compares 4 with 4 and takes the preview.
  if (stageunlockEnv1s > previousstageEnv1s) {
    Log::Write("new lock");
    StageUnlocked(stageunlockEnv1s);
  } else {
    Log::Write("old lock");
    StagePreview(previousstageEnv1s);
  }
}

// For n = 4 this hides covers 0 to 2 and tints marker 2. Below 2 there is nothing to do, as the
// first stage has neither cover nor marker.
Image* MappingManager::Uncover(int n) {
  auto* covers = Covers();
  auto* markers = Markers();
  if (!covers || !markers || n < 2) return nullptr;
  // A count past the panel's last stage uncovers what there is, no more.
  for (int i = 0; i <= n - 2 && i < static_cast<int>(covers->size()); ++i) SetShown((*covers)[i], false);
  // Checked apart from the covers because the two lists may differ in length.
  if (n - 2 >= static_cast<int>(markers->size())) return nullptr;
  Image* marker = (*markers)[n - 2].get();
  if (marker) marker->SetColor(selectcolor);
  return marker;
}

void MappingManager::StageUnlocked(int stageunlock) {
  if (!Covers()) return;
  Uncover(stageunlock);
  ProgressStore::SetInt(PreviousStageKey(campny), stageunlock);
}

void MappingManager::StagePreview(int previousstage) {
  if (!Covers()) return;
  Image* marker = Uncover(previousstage);
  RectTransform* strip = canvasposition.get();
  RectTransform* at = marker ? marker->object().GetComponent<RectTransform>() : nullptr;
  // A marker on a panel not yet laid out has no position to scroll to.
  if (strip && at && at->rectMax().x > at->rectMin().x) {
    // Brings the marker's centre to numbergoes: a centre at 700 and a target of 300 give -400.
    // Adding the same amount to both offsets moves the strip without changing its width.
    const float dx = static_cast<float>(numbergoes) - at->rectCenter().x;
    strip->offsetMin.x += dx;
    strip->offsetMax.x += dx;
  }
  ProgressStore::SetInt(PreviousStageKey(campny), previousstage);
}

SR_REGISTER_COMPONENT(MappingManager) {
  r.Field("stageunlockEnv1s", &MappingManager::stageunlockEnv1s);
  r.Field("previousstageEnv1s", &MappingManager::previousstageEnv1s);
  r.Field("stageunlockEnv1", &MappingManager::stageunlockEnv1);
  r.Field("stageunlockEnv2", &MappingManager::stageunlockEnv2);
  r.Field("stageunlockEnv3", &MappingManager::stageunlockEnv3);
  r.Field("stageunlockEnv4", &MappingManager::stageunlockEnv4);
  r.Field("stageunlockEnv5", &MappingManager::stageunlockEnv5);
  r.Field("stageEnv1", &MappingManager::stageEnv1);
  r.Field("stageEnv2", &MappingManager::stageEnv2);
  r.Field("stageEnv3", &MappingManager::stageEnv3);
  r.Field("stageEnv4", &MappingManager::stageEnv4);
  r.Field("stageEnv5", &MappingManager::stageEnv5);
  r.Field("selectcolor", &MappingManager::selectcolor);
  r.Field("canvasposition", &MappingManager::canvasposition);
  r.Field("numbergoes", &MappingManager::numbergoes);
  r.Method("UnlockingThestage", &MappingManager::UnlockingThestage);
}

}  // namespace sr
