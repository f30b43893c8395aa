#pragma once
// Checkpoint sequencer: switches the course's checkpoints on one at a time, in driving order.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class TriggerEnaDis : public Component {
 public:
  std::vector<Ref<SceneObject>> triggers;
  int triggercount = 0;

  void Update();
};

}  // namespace sr
