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

  // llvmpipe sets up and bins every triangle on the thread that draws and rasterises only what
  // a flush hands over. Handing over part of a frame early lets its threads rasterise while the
  // game thread bins the rest: a millisecond of a 6 ms frame on fifteen cores. On a few cores
  // they would only take turns with it, and every batch in flight holds its bins (3 MB more at
  // the peak on two).
  static bool EarlyFlushPays(const std::string& renderer);

  static constexpr int kMostCores = 4;  // above this, the scheduler does better
};

}  // namespace sr
