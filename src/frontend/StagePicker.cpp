/*
 * Starts a chapter stage from a plain list: checks the number, finds the chapter's scene, stores
 * the stage and scene index, then loads. Stage 15 opens "RACE 01", stage 16 "Race 02".
 */
#include "frontend/StagePicker.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "progress/StoreKeys.h"

namespace sr {

void StagePicker::PlayStage(int stage) {
  if (stage < 1 || stage > kStageCount) return;
  const char* chapter = stage < kFirstChapterTwoStage ? "RACE 01" : "Race 02";
  int index = Scenes::IndexOf(chapter);
  if (index < 0) {
    Log::Write(std::string("no scene named ") + chapter);
    return;
  }
  // Stored only once the scene is found, so a failed lookup leaves the previous stage in place.
  ProgressStore::SetInt(kSpawnpoint, stage);
  ProgressStore::SetInt(kScene, index);
  Time::SetTimeScale(1);
  Scenes::Load(index);
}

SR_REGISTER_COMPONENT(StagePicker) { r.Method("PlayStage", &StagePicker::PlayStage); }

}  // namespace sr
