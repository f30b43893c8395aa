#include "frontend/ChapterStageGate.h"

#include "frontend/PLay.h"
#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"
#include "progress/ChapterProgress.h"

namespace sr {

void ChapterStageGate::OnEnable() {
  for (size_t i = 0; i < stageButtons.size(); ++i)
    if (Button* b = stageButtons[i].get()) b->interactable = ChapterProgress::IsOpen(firstStage + static_cast<int>(i));
}

void ChapterStageGate::Start() {
  // The panel is open: its cards lead to one chapter scene, whose parse can start now rather
  // than in the frame of the tap.
  if (int chapter = Scenes::IndexOf(PLay::ChapterOf(firstStage)); chapter >= 0) Scenes::Prepare(chapter);
}

SR_REGISTER_COMPONENT(ChapterStageGate) {
  r.Field("firstStage", &ChapterStageGate::firstStage);
  r.Field("stageButtons", &ChapterStageGate::stageButtons);
}

}  // namespace sr
