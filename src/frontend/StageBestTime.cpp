#include "frontend/StageBestTime.h"

#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "progress/BestTime.h"
#include "progress/Medal.h"

namespace sr {

// The first match wins: circuit, then layout, then level, then stage. Environment 2 with layout 3
// uses the layout key even if level is set.
std::string StageBestTime::Key() const {
  if (circuit > 0) return BestTime::CircuitKey(circuit);
  if (environment > 0 && layout > 0) return BestTime::CourseLayoutKey(environment, layout);
  if (environment > 0) return BestTime::CourseLevelKey(environment, level);
  return BestTime::Key(stage);
}

std::string StageBestTime::MedalKey() const {
  if (circuit > 0) return Medals::CircuitKey(circuit);
  if (environment > 0) return layout > 0 ? "" : Medals::CourseLevelKey(environment, level);
  return Medals::StageKey(stage);
}

void StageBestTime::Start() {
  if (TextLabel* l = label.get()) l->SetText(BestTime::Shown(Key()));
  Image* disc = medal.get();
  if (!disc) return;
  const std::string key = MedalKey();
  const Medal m = key.empty() ? Medal::None : Medals::Stored(key);
  disc->object().SetActive(m != Medal::None);
  disc->SetColor(Medals::Colour(m));
}

SR_REGISTER_COMPONENT(StageBestTime) {
  r.Field("stage", &StageBestTime::stage);
  r.Field("environment", &StageBestTime::environment);
  r.Field("level", &StageBestTime::level);
  r.Field("layout", &StageBestTime::layout);
  r.Field("circuit", &StageBestTime::circuit);
  r.Field("label", &StageBestTime::label);
  r.Field("medal", &StageBestTime::medal);
}

}  // namespace sr
