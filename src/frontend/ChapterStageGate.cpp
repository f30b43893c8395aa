#include "frontend/ChapterStageGate.h"

#include "platform/ComponentRegistry.h"
#include "progress/ChapterProgress.h"

namespace sr {

void ChapterStageGate::Start() {
  for (size_t i = 0; i < stageButtons.size(); ++i)
    if (Button* b = stageButtons[i].get()) b->interactable = ChapterProgress::IsOpen(firstStage + static_cast<int>(i));
}

SR_REGISTER_COMPONENT(ChapterStageGate) {
  r.Field("firstStage", &ChapterStageGate::firstStage);
  r.Field("stageButtons", &ChapterStageGate::stageButtons);
}

}  // namespace sr
