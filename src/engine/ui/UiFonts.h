#pragma once
// DejaVu Sans (regular and bold) baked at a few sizes; text picks the nearest size at or above
// what it needs and scales down, which keeps small phone-sized text crisp. Without the font
// files the game falls back to ImGui's built-in font.
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace sr {

class UiFonts {
 public:
  // Adds the fonts to atlas (before it is built). False: DejaVu was not found.
  bool Load(ImFontAtlas& atlas);
  // Once the atlas is built: the font files and the atlas's build inputs are no longer needed.
  void DropSources(ImFontAtlas& atlas);
  ImFont* Pick(float pixelSize, bool bold) const;
  bool usingFallback() const { return fallback_; }

 private:
  struct Size {
    float pixels;
    ImFont* regular;
    ImFont* bold;
  };
  std::vector<Size> sizes_;
  std::vector<std::vector<char>> files_;  // regular, bold: lent to the atlas until it is built
  bool fallback_ = false;
};

}  // namespace sr
