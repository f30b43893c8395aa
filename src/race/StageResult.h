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

  // "1:06.4": the reading the best line beside it uses too.
  static std::string TimeText(float seconds);

 private:
  float startedAt_ = 0;
  bool shown_ = false;
};

}  // namespace sr
