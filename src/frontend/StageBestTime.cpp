/*
 * Fills a stage button's label once, in Start, with the best time stored under the key that the
 * set fields select.
 */
#include "frontend/StageBestTime.h"

#include "platform/ComponentRegistry.h"
#include "progress/BestTime.h"

namespace sr {

// The first match wins: circuit, then layout, then level, then stage. Environment 2 with layout 3
// uses the layout key even if level is set.
std::string StageBestTime::Key() const {
  if (circuit > 0) return BestTime::CircuitKey(circuit);
  if (environment > 0 && layout > 0) return BestTime::CourseLayoutKey(environment, layout);
  if (environment > 0) return BestTime::CourseLevelKey(environment, level);
  return BestTime::Key(stage);
}

void StageBestTime::Start() {
  if (TextLabel* l = label.get()) l->SetText(BestTime::Shown(Key()));
}

SR_REGISTER_COMPONENT(StageBestTime) {
  r.Field("stage", &StageBestTime::stage);
  r.Field("environment", &StageBestTime::environment);
  r.Field("level", &StageBestTime::level);
  r.Field("layout", &StageBestTime::layout);
  r.Field("circuit", &StageBestTime::circuit);
  r.Field("label", &StageBestTime::label);
}

}  // namespace sr
