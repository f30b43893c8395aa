#pragma once
// Drags a top-down camera so the ground point first pressed follows the pointer.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class ViewDrag : public Component {
 public:
  void Update();

 private:
  Vec3 hit_position{0, 0, 0};
  Vec3 current_position{0, 0, 0};
  Vec3 camera_position{0, 0, 0};
};

}  // namespace sr
