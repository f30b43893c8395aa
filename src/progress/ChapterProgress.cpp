#include "progress/ChapterProgress.h"

#include <algorithm>

#include "platform/Content.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

int ChapterProgress::EnvironmentOf(int stage) {
  const ContentEnvironment* e = Content::Get().EnvironmentOf(stage);
  return e ? e->number : 0;
}

int ChapterProgress::FirstStageOf(int environment) {
  const ContentEnvironment* e = Content::Get().Environment(environment);
  return e ? e->firstStage : 0;
}

int ChapterProgress::StageCountOf(int environment) {
  const ContentEnvironment* e = Content::Get().Environment(environment);
  return e ? e->stages : 0;
}

int ChapterProgress::OpenCount(int environment) {
  const ContentEnvironment* e = Content::Get().Environment(environment);
  if (!e) return 0;
  int stored = ProgressStore::GetInt(EnvironmentLevelUnlockedKey(environment));
  if (environment == 1) stored = std::max(stored, 1);
  return std::clamp(stored, 0, e->stages);
}

bool ChapterProgress::IsOpen(int stage) {
  const ContentEnvironment* e = Content::Get().EnvironmentOf(stage);
  return e && stage - e->firstStage < OpenCount(e->number);
}

void ChapterProgress::Raise(int environment, int count) {
  std::string key = EnvironmentLevelUnlockedKey(environment);
  if (ProgressStore::GetInt(key) < count) ProgressStore::SetInt(key, count);
}

void ChapterProgress::RecordWin(int stage) {
  const ContentEnvironment* e = Content::Get().EnvironmentOf(stage);
  if (!e) return;
  const int local = stage - e->firstStage + 1;  // 1-based within the panel
  Raise(e->number, std::min(local + 1, e->stages));
  if (local == e->stages && Content::Get().Environment(e->number + 1)) Raise(e->number + 1, 1);
}

}  // namespace sr
