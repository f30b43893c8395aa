#pragma once
// A track prop that breaks when a car, the player's or a rival's, collides with it.
#include "platform/Component.h"
#include "platform/Template.h"

namespace sr {

class Destructable : public Component {
 public:
  Template EnterDestsructableObject;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace sr
