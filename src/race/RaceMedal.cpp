#include "race/RaceMedal.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "platform/SceneObject.h"
#include "progress/BestTime.h"
#include "progress/StoreKeys.h"
#include "shared/RaceController.h"

namespace sr {

SR_REGISTER_COMPONENT(RaceMedal) {
  r.Field("gamemanager", &RaceMedal::gamemanager);
  r.Field("label", &RaceMedal::label);
  r.Field("badge", &RaceMedal::badge);
  r.Field("environment", &RaceMedal::environment);
  r.Field("levels", &RaceMedal::levels);
  r.Field("circuit", &RaceMedal::circuit);
  r.Field("silverTimes", &RaceMedal::silverTimes);
  r.Field("goldTimes", &RaceMedal::goldTimes);
}

// The layout chooser has run by now, so a free ride is known.
void RaceMedal::Start() {
  if (circuit > 0) {
    key_ = Medals::CircuitKey(circuit);
  } else if (environment > 0) {
    if (!(levels && levels->freeMode())) key_ = Medals::CourseLevelKey(environment, ProgressStore::GetInt(kGamelevel));
  } else {
    index_ = ProgressStore::GetInt(kSpawnpoint) - 1;
    key_ = Medals::StageKey(index_ + 1);
  }
  if (TextLabel* l = label.get()) l->SetText("");
  if (Image* b = badge.get()) b->object().SetActive(false);
}

float RaceMedal::Threshold(const std::vector<float>& times) const {
  if (times.size() == 1) return times[0];
  return index_ >= 0 && static_cast<size_t>(index_) < times.size() ? times[static_cast<size_t>(index_)] : 0.f;
}

void RaceMedal::Update() {
  RaceController* gm = RaceController::Of(gamemanager.get());
  if (done_ || !gm || !gm->outcome().over()) return;
  done_ = true;
  const RaceOutcome& o = gm->outcome();
  if (!o.won() || key_.empty()) return;
  const float silver = Threshold(silverTimes), gold = Threshold(goldTimes);
  earned_ = Medals::ForWin(o.time, silver, gold);
  Medals::Award(key_, earned_);
  std::string text = std::string(Medals::Name(earned_)) + " MEDAL";
  // What the next medal up asks for, so a player knows how far off it was.
  if (earned_ == Medal::Bronze && silver > 0) text += "   silver: " + BestTime::Text(silver);
  else if (earned_ == Medal::Silver && gold > 0) text += "   gold: " + BestTime::Text(gold);
  if (TextLabel* l = label.get()) {
    l->SetText(text);
    l->color = Medals::Colour(earned_);
  }
  if (Image* b = badge.get()) {
    b->SetColor(Medals::Colour(earned_));
    b->object().SetActive(true);
  }
}

}  // namespace sr
