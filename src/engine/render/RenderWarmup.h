#pragma once
// A software rasteriser compiles each shader for each pipeline state the first time it draws
// with it, which made the first frame of every race tens of milliseconds long. This draws tiny
// scenes that use the passes every stage has (opaque, see-through and textured meshes, sky,
// blob shadows) into a single pixel on menu frames, so a race's first frame finds them built.
// One pass a frame: all of them in one frame cost that frame about 30 ms on two cores.
#include <memory>
#include <vector>

namespace sr {

class Renderer;
class Scene;

class RenderWarmup {
 public:
  RenderWarmup();
  ~RenderWarmup();
  // Draws the next pass into the bound framebuffer's bottom-left pixel (the frame drawn next
  // covers it). True once every pass has been drawn.
  bool Step(Renderer& renderer);
  void Finish(Renderer& renderer);  // every pass not yet drawn, at once
  size_t steps() const { return scenes_.size(); }

 private:
  // Scenes of their own: only objects placed in a scene are active, and the renderer draws
  // nothing else. Never the runtime's, so nothing in them wakes or ticks.
  std::vector<std::unique_ptr<Scene>> scenes_;
  size_t next_ = 0;
};

}  // namespace sr
