#pragma once
// Level-design aid: measures the distance between two objects when the scene starts.
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class TestDistanceFormula : public Component {
 public:
  Ref<SceneObject> firstdistance;
  Ref<SceneObject> seconddistance;
  float distance = 0;

  void Start() override;
};

}  // namespace sr
