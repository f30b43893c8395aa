#pragma once
// Draws the UI's ImGui draw lists with a program of our own (GlProgram, so it too comes from the
// program cache and the GLSL compiler never has to start). The font texture is a single-channel
// atlas read as white with alpha, a quarter of the RGBA one.
#include <epoxy/gl.h>

#include <string>

#include "engine/render/GlProgram.h"

struct ImDrawData;

namespace sr {

class UiContext;

class ImGuiGl {
 public:
  ImGuiGl() = default;
  ImGuiGl(const ImGuiGl&) = delete;
  ImGuiGl& operator=(const ImGuiGl&) = delete;
  ~ImGuiGl();
  bool Init(UiContext& ui, std::string& error);  // needs a current GL context
  void Draw(ImDrawData& data);

 private:
  void SetState(const ImDrawData& data, int fbWidth, int fbHeight);

  UiContext* ui_ = nullptr;
  GlProgram program_;
  GLint projection_ = -1;
  GLuint font_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  bool baseVertex_ = false;  // glDrawElementsBaseVertex: desktop GL and GLES 3.2
};

}  // namespace sr
