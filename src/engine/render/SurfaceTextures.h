#pragma once
// The surface textures, one layer each of an array texture: asphalt, gravel, grass, sand,
// snow, water and a chequered banner, drawn in code at start-up (no image files). Layer k - 1
// holds SurfaceTexture k. Values average about one half, and the mesh shader doubles them.
#include <epoxy/gl.h>

#include <cstdint>
#include <future>
#include <vector>

#include "platform/Mesh.h"

namespace sr {

class SurfaceTextures {
 public:
  static constexpr int kSize = 128;

  SurfaceTextures() = default;
  SurfaceTextures(const SurfaceTextures&) = delete;
  SurfaceTextures& operator=(const SurfaceTextures&) = delete;
  ~SurfaceTextures();

  // Needs a current GL context. The layers start flat and get their detail once worker
  // threads have drawn it (a few hundred ms of CPU, more than the whole start-up may take).
  void Create();
  void Bind(GLuint unit);
  void Finish();  // waits for the detail: pictures that must not depend on timing

  // RGBA8 pixels of one texture, kSize x kSize, tiling seamlessly.
  static std::vector<uint8_t> Pixels(SurfaceTexture t);

 private:
  void Upload(const std::vector<std::vector<uint8_t>>& layers);

  GLuint texture_ = 0;
  std::future<std::vector<std::vector<uint8_t>>> baking_;
};

}  // namespace sr
