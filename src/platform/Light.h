#pragma once
// The look of a scene's sky and light: one sun, ambient light, a sky gradient and fog. The
// first active SceneLighting of the scene wins; a scene without one gets a clear midday.
#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class SceneLighting : public Component {
 public:
  Vec3 sunDirection{-0.45f, -0.8f, 0.35f};  // the way the light travels
  Color sunColor{1.0f, 0.95f, 0.85f, 1};
  float sunIntensity = 1.0f;
  Color ambientColor{0.42f, 0.47f, 0.56f, 1};  // from the sky; the ground bounce is darker
  Color skyTopColor{0.22f, 0.45f, 0.85f, 1};
  Color skyHorizonColor{0.72f, 0.83f, 0.95f, 1};
  Color groundColor{0.36f, 0.4f, 0.33f, 1};
  bool fog = true;
  Color fogColor{0.72f, 0.8f, 0.9f, 1};
  // Fog distances in metres; 0 ties them to the quality level's draw distance.
  float fogStart = 0;
  float fogEnd = 0;
};

}  // namespace sr
