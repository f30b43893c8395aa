#pragma once
// How the ground under a tyre treats it. Off the asphalt a car both slides sooner and rolls
// slower, so leaving the road costs time on every surface, each in its own way.
#include <string_view>

namespace sr {

struct SurfaceGrip {
  float grip = 1;  // share of the tyre's grip left
  float drag = 0;  // share of the car's speed taken each second, for the wheels on it
};

SurfaceGrip GripOf(std::string_view surface);

}  // namespace sr
