/*
 * Finds DejaVu Sans on disk, adds it to the atlas at five sizes, and picks among them for a wanted
 * pixel size; if that fails, ImGui's default font takes every role. Load must run before the atlas
 * is built and DropSources after, because the atlas reads straight from the buffers in files_. The
 * sizes are stored in ascending order, which Pick depends on.
 */
#include "engine/ui/UiFonts.h"

#include <imgui.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace sr {
namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

std::string FindFont(const char* file) {
  std::string dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                        "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"};
  // This directory goes first, but a miss there still falls through to the system ones.
  if (const char* env = std::getenv("STAGERUSH_FONT_DIR")) {
    std::string p = std::string(env) + "/" + file;
    if (Exists(p)) return p;
  }
  for (const std::string& d : dirs)
    if (Exists(d + file)) return d + file;
  return {};
}

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which Load treats as a failure.
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool UiFonts::Load(ImFontAtlas& atlas) {
  sizes_.clear();
  std::string regular = FindFont("DejaVuSans.ttf"), bold = FindFont("DejaVuSans-Bold.ttf");
  if (regular.empty()) {
    fallback_ = true;
    ImFont* f = atlas.AddFontDefault();
    sizes_.push_back({13, f, f});
    return false;
  }
  if (bold.empty()) bold = regular;
  // Each face is read once and lent to every size: the atlas would otherwise keep a copy of the
  // file per size.
  files_ = {ReadFile(regular), ReadFile(bold)};
  ImFontConfig cfg;
  cfg.FontDataOwnedByAtlas = false;
  // Sizes are picked close to the need, so sub-pixel oversampling buys little but atlas space.
  cfg.OversampleH = 1;
  cfg.OversampleV = 1;
  cfg.PixelSnapH = true;
  const ImWchar* ranges = atlas.GetGlyphRangesDefault();
  for (float px : {16.f, 24.f, 36.f, 54.f, 80.f}) {
    ImFont* r = nullptr;
    ImFont* b = nullptr;
    if (!files_[0].empty() && !files_[1].empty()) {
      r = atlas.AddFontFromMemoryTTF(files_[0].data(), static_cast<int>(files_[0].size()), px, &cfg, ranges);
      b = atlas.AddFontFromMemoryTTF(files_[1].data(), static_cast<int>(files_[1].size()), px, &cfg, ranges);
    }
    if (!r || !b) {
      fallback_ = true;
      // One failed face discards all sizes. The atlas is cleared before files_ because it still
      // points into those buffers.
      sizes_.clear();
      atlas.Clear();
      files_.clear();
      ImFont* f = atlas.AddFontDefault();
      sizes_.push_back({13, f, f});
      return false;
    }
    sizes_.push_back({px, r, b});
  }
  fallback_ = false;
  return true;
}

void UiFonts::DropSources(ImFontAtlas& atlas) {
  atlas.ClearInputData();
  files_.clear();
  files_.shrink_to_fit();
}

ImFont* UiFonts::Pick(float pixelSize, bool bold) const {
  if (sizes_.empty()) return nullptr;
  // Enlarging by about 5% is accepted: 25 needs 23.75 and gets 24, while 26 needs 24.7 and gets
  // 36. Beyond the largest size, the last one is scaled up.
  for (const Size& s : sizes_)
    if (s.pixels >= pixelSize * 0.95f) return bold ? s.bold : s.regular;
  return bold ? sizes_.back().bold : sizes_.back().regular;
}

}  // namespace sr
