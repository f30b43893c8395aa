#include "engine/render/QualityProfile.h"

namespace sr {

const QualityProfile& QualityProfileFor(int level) {
  // Low levels trade reach and effects for frame rate on small phones. Every level draws at
  // the window's resolution: on a software rasteriser, drawing small and stretching cost more
  // in the stretch than it saved in the drawing.
  static const QualityProfile table[6] = {
      {180, 0.25f, false}, {260, 0.4f, false}, {360, 0.6f, true},
      {500, 0.8f, true},   {700, 1.0f, true},  {1000, 1.0f, true},
  };
  if (level < 0) level = 0;
  if (level > 5) level = 5;
  return table[level];
}

}  // namespace sr
