#pragma once
// What the stage-clear panel says besides the prizes: which stage was cleared ("STAGE 7") and in
// what time, counted like the stage's clock from the start of the race to the finish.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace sr {

class StageResult : public Component {
 public:
  Ref<Component> gamemanager;  // the race controller whose win it reports
  Ref<TextLabel> stageLabel;
  Ref<TextLabel> timeLabel;

  void Start() override;
  void Update();

  // "1:06" for 66.4 s: whole seconds, rounded down as a stopwatch does.
  static std::string TimeText(float seconds);

 private:
  float startedAt_ = 0;
  bool shown_ = false;
};

}  // namespace sr
