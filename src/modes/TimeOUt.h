#pragma once
// The checkpoint race's countdown clock, in minutes and seconds with a tenths accumulator; it
// reads m:ss. Checkpoints add seconds to it; when it runs out it tells the checkpoint
// controller the race is lost. Once the race is over, by either end, it stands still.
#include "platform/Component.h"
#include "platform/UI.h"
#include "shared/RaceClock.h"

namespace sr {

class GameManagerFly;

class TimeOUt : public Component, public RaceClock {
 public:
  Ref<TextLabel> Timetext;
  int sec = 0;
  int min = 0;
  float millisecond = 0;
  Ref<GameManagerFly> gamemanager;

  void Start() override;
  void Update();
  void CalltheFunFunction();

  // The checkpoints' bonus; nothing is added once the race is over.
  void AddSeconds(int seconds) override;
  // Whole seconds left, as the clock shows them.
  int secondsLeft() const;

 private:
  bool RaceOver() const;
  void Tick(float dt);
  void Show();
};

}  // namespace sr
