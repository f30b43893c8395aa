#include "engine/vehicle/SurfaceGrip.h"

namespace sr {

// Drag sized against the weakest car: at full throttle it tops out at about half its road speed
// on grass, a little more on gravel and snow, well under half in sand.
SurfaceGrip GripOf(std::string_view surface) {
  if (surface.empty() || surface == "road" || surface == "asphalt") return {1.f, 0.f};
  if (surface == "gravel") return {0.8f, 0.09f};
  if (surface == "grass") return {0.65f, 0.14f};
  if (surface == "snow") return {0.5f, 0.12f};
  if (surface == "sand") return {0.6f, 0.2f};
  if (surface == "water") return {0.3f, 0.45f};
  return {1.f, 0.f};  // an unknown name (a scene's own) is road until it is given numbers
}

}  // namespace sr
