#pragma once
// A software rasteriser compiles each shader for each pipeline state the first time it draws
// with it, which made the first frame of every race tens of milliseconds long. This draws a
// tiny scene that uses the passes every stage has (opaque, see-through and textured meshes, sky,
// blob shadows) into a single pixel once, on a menu frame, so a race's first frame finds them built.
#include <memory>

namespace sr {

class Renderer;
class Scene;

class RenderWarmup {
 public:
  RenderWarmup();
  ~RenderWarmup();
  // Draws into the bound framebuffer's bottom-left pixel; the frame drawn next covers it.
  void Run(Renderer& renderer);

 private:
  // A scene of its own: only objects placed in a scene are active, and the renderer draws
  // nothing else. Never the runtime's, so nothing in it wakes or ticks.
  std::unique_ptr<Scene> scene_;
};

}  // namespace sr
