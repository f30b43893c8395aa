#pragma once
// A boost pickup on the track: gone once a car has touched it.
#include "platform/Component.h"

namespace sr {

class BoostObstracle : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace sr
