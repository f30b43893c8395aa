#include "engine/ui/UiContext.h"

#include <imgui.h>

namespace sr {

UiContext::UiContext() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of ours lives in an imgui.ini
  io.LogFilename = nullptr;
  io.Fonts->Flags |= ImFontAtlasFlags_NoMouseCursors;
  fonts_.Load(*io.Fonts);
  unsigned char* px;
  int w, h;
  io.Fonts->GetTexDataAsAlpha8(&px, &w, &h);  // bakes the atlas
  ImGui::GetStyle().AntiAliasedFill = true;
  ImGui::GetStyle().CircleTessellationMaxError = 0.5f;
  if (previous) ImGui::SetCurrentContext(previous);
}

UiContext::~UiContext() {
  if (ctx_) ImGui::DestroyContext(ctx_);
}

void UiContext::BeginFrame(float pixelWidth, float pixelHeight, float dt) {
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(pixelWidth, pixelHeight);
  io.DeltaTime = dt > 0 ? dt : 1.f / 60;
  ImGui::NewFrame();
  inFrame_ = true;
}

ImDrawList* UiContext::drawList() const { return ImGui::GetForegroundDrawList(); }

ImDrawData* UiContext::EndFrame() {
  ImGui::SetCurrentContext(ctx_);
  ImGui::Render();
  inFrame_ = false;
  return ImGui::GetDrawData();
}

void UiContext::MakeCurrent() const { ImGui::SetCurrentContext(ctx_); }

void UiContext::FontAtlasAlpha(unsigned char** pixels, int* w, int* h) const {
  ImGui::SetCurrentContext(ctx_);
  ImGui::GetIO().Fonts->GetTexDataAsAlpha8(pixels, w, h);
}

void UiContext::ReleaseFontPixels() const {
  ImGui::SetCurrentContext(ctx_);
  ImGui::GetIO().Fonts->ClearTexData();
}

void UiContext::SetFontTexture(void* id) const {
  ImGui::SetCurrentContext(ctx_);
  ImGui::GetIO().Fonts->SetTexID(id);
}

}  // namespace sr
