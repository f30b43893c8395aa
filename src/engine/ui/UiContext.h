#pragma once
// Our own ImGui context, used only for its font atlas and draw lists: no ImGui windows or
// widgets take part in the game's UI, so ImGui never sees input.
#include "engine/ui/UiFonts.h"

struct ImGuiContext;
struct ImDrawList;
struct ImDrawData;

namespace sr {

class UiContext {
 public:
  UiContext();
  ~UiContext();
  UiContext(const UiContext&) = delete;
  UiContext& operator=(const UiContext&) = delete;

  void BeginFrame(float pixelWidth, float pixelHeight, float dt);
  ImDrawList* drawList() const;
  ImDrawData* EndFrame();

  const UiFonts& fonts() const { return fonts_; }
  void MakeCurrent() const;
  // One byte of coverage a pixel of the baked font atlas, for the GL side to upload once.
  void FontAtlasAlpha(unsigned char** pixels, int* w, int* h) const;
  void SetFontTexture(void* id) const;
  void ReleaseFontPixels() const;  // once uploaded: the CPU copies are no longer needed

 private:
  ImGuiContext* ctx_ = nullptr;
  UiFonts fonts_;
  bool inFrame_ = false;
};

}  // namespace sr
