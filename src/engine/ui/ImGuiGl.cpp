#include "engine/ui/ImGuiGl.h"

#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>

#include <cstdint>

#include "engine/ui/UiContext.h"

namespace sr {

ImGuiGl::~ImGuiGl() {
  if (!ui_) return;
  ui_->MakeCurrent();
  ImGui_ImplOpenGL3_Shutdown();
  if (font_) glDeleteTextures(1, &font_);
}

bool ImGuiGl::Init(UiContext& ui, std::string& error) {
  ui.MakeCurrent();
  if (!ImGui_ImplOpenGL3_Init(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es")) {
    error = "the UI's OpenGL3 backend did not start";
    return false;
  }
  ui_ = &ui;
  // Built now, not on the first frame, so the menu's first frame costs what later ones do.
  // The backend also uploads the atlas as RGBA, which we replace below: it is handed a one-pixel
  // stand-in instead, or it would expand our atlas to four bytes a pixel on the CPU and in GL.
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* fonts = io.Fonts;
  ImFontAtlas standIn;
  standIn.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(4));
  *standIn.TexPixelsRGBA32 = 0xffffffffu;
  standIn.TexWidth = standIn.TexHeight = 1;
  io.Fonts = &standIn;
  bool built = ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts = fonts;
  if (!built) {
    error = "the UI's shaders did not build";
    return false;
  }
  unsigned char* px = nullptr;
  int w = 0, h = 0;
  ui.FontAtlasAlpha(&px, &w, &h);
  glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLint whiteWithAlpha[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, whiteWithAlpha[c]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, px);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  ui.SetFontTexture(reinterpret_cast<void*>(static_cast<intptr_t>(font_)));
  ui.ReleaseFontPixels();  // the glyphs live on in GL
  return true;
}

void ImGuiGl::Draw(ImDrawData& data) {
  if (!ui_ || data.CmdListsCount == 0) return;
  ui_->MakeCurrent();
  ImGui_ImplOpenGL3_RenderDrawData(&data);
}

}  // namespace sr
