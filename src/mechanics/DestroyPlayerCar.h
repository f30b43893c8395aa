#pragma once
// A car that breaks when it collides with a wall or a rival car.
#include "platform/Component.h"
#include "platform/Template.h"

namespace sr {

class DestroyPlayerCar : public Component {
 public:
  Template EnterDestsructableObject;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace sr
