#pragma once
// Removes its own object when it starts: a placeholder that must never reach a player.
#include "platform/Component.h"

namespace sr {

class CoinDestroy : public Component {
 public:
  void Start() override;
};

}  // namespace sr
