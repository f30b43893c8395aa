#pragma once
// The surface textures, one layer each of an array texture: asphalt, gravel, grass, sand,
// snow, water and a chequered banner, drawn in code at start-up (no image files). Layer k - 1
// holds SurfaceTexture k. Values average about one half, and the mesh shader doubles them.
#include <epoxy/gl.h>

#include <cstdint>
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

  void Create();  // needs a current GL context
  void Bind(GLuint unit) const;

  // RGBA8 pixels of one texture, kSize x kSize, tiling seamlessly.
  static std::vector<uint8_t> Pixels(SurfaceTexture t);

 private:
  GLuint texture_ = 0;
};

}  // namespace sr
