#pragma once
// What each graphics quality level 0..5 changes. Read every frame, so a new level applies at once.

namespace sr {

struct QualityProfile {
  float drawDistance;     // metres; fog closes in before it
  float particleDensity;  // share of each effect's particles
  bool shadows;           // blob shadows under cars
};

const QualityProfile& QualityProfileFor(int level);

}  // namespace sr
