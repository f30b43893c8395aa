#include "engine/ui/UiContext.h"

#include <imgui.h>

#include "engine/runtime/Background.h"

namespace sr {

UiContext::UiContext() : atlas_(std::make_unique<ImFontAtlas>()) {
  // No power-of-two height: the glyphs fill 1443 of 2048 rows, and GL 3.3 and ES 3.0 take any size.
  atlas_->Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoPowerOfTwoHeight;
  // An atlas needs no ImGui context: only the fonts and stb_truetype take part.
  baking_ = StartBackground([this] {
    fonts_.Load(*atlas_);
    unsigned char* px;
    int w, h;
    atlas_->GetTexDataAsAlpha8(&px, &w, &h);
    fonts_.DropSources(*atlas_);
  });
}

UiContext::~UiContext() {
  // The worker writes to the members, so it has to finish before they are destroyed.
  if (baking_.valid()) baking_.wait();
  if (ctx_) ImGui::DestroyContext(ctx_);
}

void UiContext::Ready() const {
  if (ctx_) return;
  // A future gives its result once; the ctx_ check above keeps later calls away from here.
  baking_.get();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ctx_ = ImGui::CreateContext(atlas_.get());
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ours lives in an imgui.ini
  io.LogFilename = nullptr;
  ImGui::GetStyle().AntiAliasedFill = true;
  ImGui::GetStyle().CircleTessellationMaxError = 0.5f;
  if (previous) ImGui::SetCurrentContext(previous);
}

const UiFonts& UiContext::fonts() const {
  Ready();
  return fonts_;
}

void UiContext::BeginFrame(float pixelWidth, float pixelHeight, float dt) {
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(pixelWidth, pixelHeight);
  // ImGui asserts on a zero time step after its first frame.
  io.DeltaTime = dt > 0 ? dt : 1.f / 60;
  ImGui::NewFrame();
}

ImDrawList* UiContext::drawList() const { return ImGui::GetForegroundDrawList(); }

ImDrawData* UiContext::EndFrame() {
  MakeCurrent();
  ImGui::Render();
  return ImGui::GetDrawData();
}

void UiContext::MakeCurrent() const {
  Ready();
  ImGui::SetCurrentContext(ctx_);
}

void UiContext::FontAtlasAlpha(unsigned char** pixels, int* w, int* h) const {
  Ready();
  atlas_->GetTexDataAsAlpha8(pixels, w, h);
}

void UiContext::SetFontTexture(void* id) const {
  Ready();
  atlas_->SetTexID(id);
}

void UiContext::ReleaseFontPixels() const {
  Ready();
  atlas_->ClearTexData();
}

}  // namespace sr
