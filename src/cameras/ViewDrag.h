#pragma once
// Drags a top-down camera so the ground point first pressed follows the pointer.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class ViewDrag : public Component {
 public:
  // Where the drag may take the object: a map keeps its camera over the map. Off by default.
  bool bounded = false;
  Vec3 minPosition{0, 0, 0};
  Vec3 maxPosition{0, 0, 0};

  void Update();

 private:
  Vec3 hit_position{0, 0, 0};
  Vec3 current_position{0, 0, 0};
  Vec3 camera_position{0, 0, 0};
};

}  // namespace sr
