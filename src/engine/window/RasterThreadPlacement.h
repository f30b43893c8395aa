#pragma once
// Mesa's software rasteriser draws on its own threads. On a machine of few cores, two of them
// woken together often land on one core for a whole frame while the other core idles, and
// that frame takes twice as long: spreading them one per core keeps the frame steady. With
// many cores the scheduler has idle ones to move to, and a pinned thread could not leave a
// core another program keeps busy, so there they are left alone. Nothing on a GPU driver.

#include <string>
#include <vector>

namespace sr {

class RasterThreadPlacement {
 public:
  // Needs the GL context current. Returns how many threads were placed (0 when the renderer
  // is not llvmpipe or the threads cannot be found).
  static int Spread(const std::string& renderer);
  // The placement itself, over the given cores.
  static int SpreadOver(const std::string& renderer, const std::vector<int>& cores);

  static constexpr int kMostCores = 4;  // above this, the scheduler does better
};

}  // namespace sr
