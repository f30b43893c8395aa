#pragma once
// Draws the UI's ImGui draw lists with a program of our own (GlProgram, so it too comes from the
// program cache and the GLSL compiler never has to start). The font texture is a single-channel
// atlas read as white with alpha, a quarter of the RGBA one.
#include <epoxy/gl.h>

#include <string>

#include "engine/render/GlProgram.h"

struct ImDrawData;
struct ImDrawList;
struct ImDrawCmd;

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
  bool PlainTriangle(const ImDrawList& list, const ImDrawCmd& cmd, unsigned at) const;
  void UsePlain(bool plain);

  UiContext* ui_ = nullptr;
  GlProgram program_, plainProgram_;  // with the font texture, and without any
  GLint projection_ = -1, plainProjection_ = -1;
  bool plainBound_ = false;
  float whiteU_ = 0, whiteV_ = 0;
  GLuint font_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  bool baseVertex_ = false;  // glDrawElementsBaseVertex: desktop GL and GLES 3.2
};

}  // namespace sr
