#pragma once
// A distance marker of the rival race: the player's car passing it takes one route segment off
// the distance-left display, once.
#include "platform/Component.h"

namespace sr {

class TriggerPOint : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;

 private:
  // Removal waits for the end of the frame; a second collider of the same car may enter first.
  bool counted_ = false;
};

}  // namespace sr
