#include "frontend/StageBestTime.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/BestTime.h"

namespace sr {

void StageBestTime::Start() {
  TextLabel* l = label.get();
  if (!l) return;
  const std::string key = BestTime::Key(stage);
  l->SetText(ProgressStore::HasFloat(key) ? "best " + BestTime::Text(ProgressStore::GetFloat(key)) : "");
}

SR_REGISTER_COMPONENT(StageBestTime) {
  r.Field("stage", &StageBestTime::stage);
  r.Field("label", &StageBestTime::label);
}

}  // namespace sr
