#pragma once
// The "best 0:41.3" line on a chapter stage card of the map; blank until the stage is won.
// Read when the map opens, as the stage gates are.
#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class StageBestTime : public Component {
 public:
  int stage = 0;
  Ref<TextLabel> label;

  void Start() override;
};

}  // namespace sr
