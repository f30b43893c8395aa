/*
 * Adds up the straight lines between neighbouring route points, then counts that total down as
 * markers are passed. The start measures the route, and each CountTrigger moves on one segment and
 * takes its length off the rest. The label is written as the distance shrinks, or set to zero by
 * DisplayGame.
 */
#include "modes/DistanceFormula.h"

#include "platform/ComponentRegistry.h"
#include "shared/RaceNumbers.h"

namespace sr {

void DistanceFormula::Awake() { instance = this; }

float DistanceFormula::SegmentLength(size_t i) const {
  SceneObject* a = distancepoints[i].get();
  SceneObject* b = distancepoints[i + 1].get();
  if (!a || !b) return 0;
  return Distance(a->transform().position(), b->transform().position());
}

// Adds to Totaldistance without clearing it, so a second call would count the route twice.
void DistanceFormula::DistanceMeasure() {
  for (size_t i = 0; i + 1 < distancepoints.size(); ++i) {
    distance = SegmentLength(i);
    Totaldistance += distance;
    carcoverdistance = Totaldistance;
  }
}

void DistanceFormula::CountTrigger() {
  ++trigger;
  // trigger starts at -1, so the first marker takes off segment 0. Four points make three
  // segments: a fourth marker raises trigger to 3 and takes nothing off.
  if (static_cast<size_t>(trigger) + 1 < distancepoints.size()) CarCoverDistance();
}

void DistanceFormula::CarCoverDistance() {
  if (trigger < 0 || static_cast<size_t>(trigger) + 1 >= distancepoints.size()) return;
  distance = SegmentLength(static_cast<size_t>(trigger));
  const float left = carcoverdistance - distance;
  carcoverdistance = left > 0 ? left : 0;
  ShowMetres(carcoverdistance);
}

// Changes the label only; carcoverdistance keeps its value.
void DistanceFormula::DisplayGame() { ShowMetres(0); }

void DistanceFormula::OverallDistance(float added) {
  Totaldistance += added;
  carcoverdistance = Totaldistance;
}

void DistanceFormula::ShowMetres(float metres) {
  if (TextLabel* label = leftdistance.get()) label->SetText(WholeNumberText(metres) + " Mtr");
}

SR_REGISTER_COMPONENT(DistanceFormula) {
  r.Field("distancepoints", &DistanceFormula::distancepoints);
  r.Field("distance", &DistanceFormula::distance);
  r.Field("Totaldistance", &DistanceFormula::Totaldistance);
  r.Field("carcoverdistance", &DistanceFormula::carcoverdistance);
  r.Field("leftdistance", &DistanceFormula::leftdistance);
  r.Field("trigger", &DistanceFormula::trigger);
  r.Method("DistanceMeasure", &DistanceFormula::DistanceMeasure);
  r.Method("CountTrigger", &DistanceFormula::CountTrigger);
  r.Method("CarCoverDistance", &DistanceFormula::CarCoverDistance);
  r.Method("DisplayGame", &DistanceFormula::DisplayGame);
}

}  // namespace sr
