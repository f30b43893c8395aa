#include "frontend/PLay.h"

#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/ChapterProgress.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

std::string PLay::ChapterOf(int stage) {
  const ContentChapter* c = Content::Get().ChapterOf(stage);
  return c ? c->scene : std::string();
}

// A locked stage starts by no input: a greyed card takes no tap, and this holds for whatever
// else reaches the operation.
void PLay::Choose(int stage) {
  if (!ChapterProgress::IsOpen(stage)) {
    Log::Write("stage " + std::to_string(stage) + " is locked");
    return;
  }
  ProgressStore::SetInt(kSpawnpoint, stage);
  Open(ChapterOf(stage));
}

// "scene" is what the chapter's retry reloads, so it has to name the chapter just opened.
void PLay::Open(const std::string& chapter) {
  const int index = Scenes::IndexOf(chapter);
  if (index < 0) {
    Log::Write("no scene named " + chapter);
    return;
  }
  ProgressStore::SetInt(kScene, index);
  LoadSceneUnpaused(index);
}

void PLay::GameRestart() { Open("RACE 01"); }
void PLay::LoadSecondLevel() { Open("Race 02"); }

SR_REGISTER_COMPONENT(PLay) {
  r.Method("Firstpoint", &PLay::Firstpoint);
  r.Method("secondpoint", &PLay::secondpoint);
  r.Method("threepoint", &PLay::threepoint);
  r.Method("fourpoint", &PLay::fourpoint);
  r.Method("fivepoint", &PLay::fivepoint);
  r.Method("sixpoint", &PLay::sixpoint);
  r.Method("sevenpoint", &PLay::sevenpoint);
  r.Method("eightpoint", &PLay::eightpoint);
  r.Method("Ninepoint", &PLay::Ninepoint);
  r.Method("Tenpoint", &PLay::Tenpoint);
  r.Method("Elevenpoint", &PLay::Elevenpoint);
  r.Method("twelthpoint", &PLay::twelthpoint);
  r.Method("ThirteenPoint", &PLay::ThirteenPoint);
  r.Method("fourteenpoint", &PLay::fourteenpoint);
  r.Method("Fifthteenpoint", &PLay::Fifthteenpoint);
  r.Method("SixteenthPoint", &PLay::SixteenthPoint);
  r.Method("SeventhTeen", &PLay::SeventhTeen);
  r.Method("EightTeen", &PLay::EightTeen);
  r.Method("Nineteen", &PLay::Nineteen);
  r.Method("Twentypoint", &PLay::Twentypoint);
  r.Method("TwentyOnePoint", &PLay::TwentyOnePoint);
  r.Method("TwentyTwopoint", &PLay::TwentyTwopoint);
  r.Method("TwentyThird", &PLay::TwentyThird);
  r.Method("GameRestart", &PLay::GameRestart);
  r.Method("LoadSecondLevel", &PLay::LoadSecondLevel);
}

}  // namespace sr
