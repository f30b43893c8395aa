#include "engine/render/QualityProfile.h"

namespace sr {

const QualityProfile& QualityProfileFor(int level) {
  // Low levels trade sharpness and reach for frame rate on small phones; 4 and 5 are full
  // resolution and differ in how far the road can be seen.
  static const QualityProfile table[6] = {
      {0.5f, 180, 0.25f, false}, {0.6f, 260, 0.4f, false}, {0.7f, 360, 0.6f, true},
      {0.85f, 500, 0.8f, true},  {1.0f, 700, 1.0f, true},  {1.0f, 1000, 1.0f, true},
  };
  if (level < 0) level = 0;
  if (level > 5) level = 5;
  return table[level];
}

}  // namespace sr
