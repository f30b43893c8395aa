/*
 * Maps stage numbers to environments through two small tables and keeps one open-stage count per
 * environment in the store. RecordWin turns a won stage into its place in the panel and passes the
 * new count to Raise, while OpenCount and IsOpen read the counts back, clamped to the panel's
 * size.
 */
#include "progress/ChapterProgress.h"

#include <algorithm>

#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

namespace {
// Indexed by environment - 1. Each first plus its count gives the next first (16 + 4 = 20), and
// the last row must end on kStageCount (20 + 4 - 1 = 23).
constexpr int kFirst[kEnvironmentCount] = {1, 6, 11, 16, 20};
constexpr int kCount[kEnvironmentCount] = {5, 5, 5, 4, 4};
}  // namespace

int ChapterProgress::EnvironmentOf(int stage) {
  // Searched from the last environment down, so the first match is the right one: 17 fails 20,
  // passes 16 and gives 4.
  for (int e = kEnvironmentCount; e >= 1; --e)
    if (stage >= kFirst[e - 1] && stage <= kStageCount) return e;
  return 0;
}

int ChapterProgress::FirstStageOf(int environment) {
  return environment >= 1 && environment <= kEnvironmentCount ? kFirst[environment - 1] : 0;
}

int ChapterProgress::StageCountOf(int environment) {
  return environment >= 1 && environment <= kEnvironmentCount ? kCount[environment - 1] : 0;
}

int ChapterProgress::OpenCount(int environment) {
  if (environment < 1 || environment > kEnvironmentCount) return 0;
  int stored = ProgressStore::GetInt(EnvironmentLevelUnlockedKey(environment));
  if (environment == 1) stored = std::max(stored, 1);
  return std::clamp(stored, 0, kCount[environment - 1]);
}

bool ChapterProgress::IsOpen(int stage) {
  int e = EnvironmentOf(stage);
  return e != 0 && stage - kFirst[e - 1] < OpenCount(e);
}

void ChapterProgress::Raise(int environment, int count) {
  std::string key = EnvironmentLevelUnlockedKey(environment);
  if (ProgressStore::GetInt(key) < count) ProgressStore::SetInt(key, count);
}

void ChapterProgress::RecordWin(int stage) {
  int e = EnvironmentOf(stage);
  if (e == 0) return;
  int local = stage - kFirst[e - 1] + 1;  // 1-based within the panel
  // Winning stage 8 (local 3) raises environment 2 to 4 open stages. Winning stage 10 (local 5) is
  // capped at 5 and opens the first stage of environment 3.
  Raise(e, std::min(local + 1, kCount[e - 1]));
  if (local == kCount[e - 1] && e < kEnvironmentCount) Raise(e + 1, 1);
}

}  // namespace sr
