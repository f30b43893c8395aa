#pragma once
// Hands the UI's draw data to Dear ImGui's own OpenGL3 backend. The one thing we do ourselves is
// the font texture: a single-channel atlas read as white with alpha, a quarter of the RGBA one.
#include <epoxy/gl.h>

#include <string>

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
  UiContext* ui_ = nullptr;
  GLuint font_ = 0;
};

}  // namespace sr
