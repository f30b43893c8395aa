#pragma once
// Mesa's software rasteriser draws on its own threads. Left to the scheduler, two of them
// woken together often land on one core for a whole frame while the other core idles, and
// that frame takes twice as long. Spreading them one per core the process may use keeps the
// frame steady; it does nothing on a GPU driver.

#include <string>

namespace sr {

class RasterThreadPlacement {
 public:
  // Needs the GL context current. Returns how many threads were placed (0 when the renderer
  // is not llvmpipe or the threads cannot be found).
  static int Spread(const std::string& renderer);
};

}  // namespace sr
