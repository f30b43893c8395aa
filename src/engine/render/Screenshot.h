#pragma once
// PNG pictures of what the window shows, for --screenshot, F12 and the render tests.
#include <cstdint>
#include <string>
#include <vector>

namespace sr {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads the bound framebuffer's colour (GL's bottom-up rows turned top-down).
Picture ReadFramebuffer(int width, int height);
bool WritePng(const Picture& p, const std::string& path, std::string& error);

}  // namespace sr
