/*
 * Measures the distance between two linked objects once, when the scene starts; if either link is
 * empty, the field keeps the value it already had.
 */
#include "modes/TestDistanceFormula.h"

#include "platform/ComponentRegistry.h"

namespace sr {

void TestDistanceFormula::Start() {
  SceneObject* a = firstdistance.get();
  SceneObject* b = seconddistance.get();
  if (a && b) distance = Distance(a->transform().position(), b->transform().position());
}

SR_REGISTER_COMPONENT(TestDistanceFormula) {
  r.Field("firstdistance", &TestDistanceFormula::firstdistance);
  r.Field("seconddistance", &TestDistanceFormula::seconddistance);
  r.Field("distance", &TestDistanceFormula::distance);
}

}  // namespace sr
