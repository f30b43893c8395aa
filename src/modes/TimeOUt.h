#pragma once
// The checkpoint race's countdown clock, in minutes and seconds with a tenths accumulator.
// Checkpoints add seconds to it; when it runs out it tells the checkpoint controller the race
// is lost, and keeps telling it every frame (the controller acts once).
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

  void Update();
  void CalltheFunFunction();

  // The checkpoints' bonus: seconds above 60 are folded into minutes by the clock itself.
  void AddSeconds(int seconds) override { sec += seconds; }

 private:
  void Tick(float dt);
};

}  // namespace sr
