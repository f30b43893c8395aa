/*
 * Copies the bound framebuffer into a top-down RGBA picture and writes such pictures to PNG files.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace sr {

Picture ReadFramebuffer(int width, int height) {
  Picture p;
  if (width <= 0 || height <= 0) return p;
  p.width = width;
  p.height = height;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  p.rgba.resize(raw.size());
  size_t row = static_cast<size_t>(width) * 4;
  // Row 0 of raw is the bottom one: with height 3, picture row 0 comes from raw row 2.
  for (int y = 0; y < height; ++y) std::memcpy(&p.rgba[y * row], &raw[(height - 1 - y) * row], row);
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the window is opaque
  return p;
}

// An empty picture, as ReadFramebuffer returns for a zero width, is refused before stb sees it;
// error is set only on failure.
bool WritePng(const Picture& p, const std::string& path, std::string& error) {
  if (p.width <= 0 || p.height <= 0) {
    error = "nothing to save: the picture is empty";
    return false;
  }
  if (!stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace sr
