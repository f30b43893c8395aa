#pragma once
// Our own ImGui context, used only for its font atlas and draw lists: no ImGui windows or
// widgets take part in the game's UI, so ImGui never sees input. The atlas is baked on a worker
// thread from construction on, so the window and GL context open meanwhile; everything that
// needs it waits for it.
#include <future>
#include <memory>

#include "engine/ui/UiFonts.h"

struct ImGuiContext;
struct ImDrawList;
struct ImDrawData;
struct ImFontAtlas;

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

  const UiFonts& fonts() const;
  void MakeCurrent() const;
  // One byte of coverage a pixel of the baked font atlas, for the GL side to upload once.
  void FontAtlasAlpha(unsigned char** pixels, int* w, int* h) const;
  void SetFontTexture(void* id) const;
  void ReleaseFontPixels() const;  // once uploaded: the CPU copies are no longer needed

 private:
  void Ready() const;  // waits for the atlas and makes the context on first use

  std::unique_ptr<ImFontAtlas> atlas_;  // outlives ctx_, which only borrows it
  mutable std::future<void> baking_;
  mutable ImGuiContext* ctx_ = nullptr;
  UiFonts fonts_;
};

}  // namespace sr
