#pragma once
#include "platform/Component.h"

namespace sr {

// The menu's plain list of the 23 chapter stages: hands the stage over the way the stage
// buttons do ("spawnpoint", and "scene" so that retry restarts it) and opens its chapter.
class StagePicker : public Component {
 public:
  static constexpr int kFirstChapterTwoStage = 16;
  void PlayStage(int stage);
};

}  // namespace sr
