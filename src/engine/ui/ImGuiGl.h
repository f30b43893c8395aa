#pragma once
// Draws ImGui draw data with OpenGL 3.3 / GLES 3.0: one program, one streamed vertex and index
// buffer, the font atlas as the only texture.
#include <epoxy/gl.h>

#include <string>

#include "engine/render/GlProgram.h"

struct ImDrawData;

namespace sr {

class UiContext;

class ImGuiGl {
 public:
  ~ImGuiGl();
  bool Init(const UiContext& ui, std::string& error);
  void Draw(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

 private:
  GlProgram program_;
  GLint uProj_ = -1, uTex_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
};

}  // namespace sr
