#pragma once
// Career progression over the chapter stages, spread over the environments' stage panels as the
// content manifest gives them (1-5, 6-10, 11-15, 16-19, 20-23). Stage s + 1 opens once stage s
// is won and never locks again; each environment's open-stage count lives in
// "EnvironmentLevelNUnlocked", which only ever grows.
namespace sr {

class ChapterProgress {
 public:
  static int EnvironmentOf(int stage);      // 0 for a number that is no stage
  static int FirstStageOf(int environment);  // 0 for a number that is no environment
  static int StageCountOf(int environment);  // likewise
  // Stages of the environment's panel that are open, counted from its first; stage 1 always is.
  static int OpenCount(int environment);
  static bool IsOpen(int stage);
  // Called by the chapter payout after a win: opens the stage that follows.
  static void RecordWin(int stage);

 private:
  static void Raise(int environment, int count);
};

}  // namespace sr
