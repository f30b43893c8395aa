#pragma once
// The stage time limit of a chapter race: counts the chosen stage's limit down and, when it is
// spent, tells the chapter race controller the stage is lost.
#include <array>

#include "platform/Component.h"
#include "platform/UI.h"
#include "progress/StoreKeys.h"

namespace sr {

class TimeLeft : public Component {
 public:
  static constexpr int kStages = kStageCount;

  Ref<TextLabel> secondleft;
  Ref<TextLabel> minuteleft;
  Ref<Component> gamemanager;  // the chapter race controller
  std::array<int, kStages> levelminute{};        // level1minute .. level23minute
  std::array<float, kStages> leveltimesecond{};  // level1timesecond .. level23timesecond
  float timesecond = 0;
  int minute = 0;
  int stagenumber = 0;

  void Start() override;
  void Update();

 private:
  void ShowTime();
  void Expire();
};

}  // namespace sr
