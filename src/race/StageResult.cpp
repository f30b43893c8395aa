#include "race/StageResult.h"

#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"
#include "progress/StoreKeys.h"
#include "shared/RaceController.h"
#include "shared/RaceNumbers.h"

namespace sr {

SR_REGISTER_COMPONENT(StageResult) {
  r.Field("gamemanager", &StageResult::gamemanager);
  r.Field("stageLabel", &StageResult::stageLabel);
  r.Field("timeLabel", &StageResult::timeLabel);
}

std::string StageResult::TimeText(float seconds) { return ClockText(seconds, true); }

void StageResult::Start() {
  startedAt_ = Time::time();
  if (TextLabel* l = stageLabel.get())
    l->SetText("STAGE " + std::to_string(ProgressStore::GetInt(kSpawnpoint)));
}

// The controller times the race to the finish: the panel itself opens a few seconds later.
void StageResult::Update() {
  RaceController* gm = RaceController::Of(gamemanager.get());
  if (shown_ || !gm || !gm->outcome().over()) return;
  shown_ = true;
  const float t = gm->outcome().time >= 0 ? gm->outcome().time : Time::time() - startedAt_;
  if (TextLabel* l = timeLabel.get()) l->SetText("TIME " + TimeText(t));
}

}  // namespace sr
