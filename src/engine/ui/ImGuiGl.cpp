#include "engine/ui/ImGuiGl.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "engine/ui/UiContext.h"

namespace sr {
namespace {

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// Built twice: llvmpipe pays for a texture fetch on every pixel it is in, and most of the UI's
// pixels (panels, buttons, their soft edges) read only the atlas's white texel.
const char* kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef PLAIN
  fragColor = vColor;
#else
  // The atlas holds coverage only, in its red channel: white glyphs of that alpha.
  fragColor = vColor * vec4(1.0, 1.0, 1.0, texture(uTexture, vUV).r);
#endif
}
)";

}  // namespace

// ui_ is used here, so the UiContext must outlive this object. MakeCurrent switches only ImGui's
// context; the GL context that owns these names has to be current already.
ImGuiGl::~ImGuiGl() {
  if (!ui_) return;
  ui_->MakeCurrent();
  if (font_) glDeleteTextures(1, &font_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  GLuint buffers[] = {vbo_, ibo_};
  for (GLuint b : buffers)
    if (b) glDeleteBuffers(1, &b);
}

bool ImGuiGl::Init(UiContext& ui, std::string& error) {
  ui.MakeCurrent();
  std::string err;
  if (!program_.Build(kUiVertex, kUiFragment, err) ||
      !plainProgram_.Build(kUiVertex, (std::string("#define PLAIN\n") + kUiFragment).c_str(), err)) {
    error = "the UI's shaders did not build: " + err;
    return false;
  }
  ui_ = &ui;
  projection_ = program_.Uniform("uProjection");
  plainProjection_ = plainProgram_.Uniform("uProjection");
  program_.Use();
  glUniform1i(program_.Uniform("uTexture"), 0);
  glUseProgram(0);
  baseVertex_ = epoxy_is_desktop_gl() || epoxy_gl_version() >= 32;
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "stagerush-gl";
  // With a base vertex a draw list may pass 64K vertices and still use 16-bit indices.
  if (baseVertex_) io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  unsigned char* px = nullptr;
  int w = 0, h = 0;
  ui.FontAtlasAlpha(&px, &w, &h);
  glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, px);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  ui.SetFontTexture(reinterpret_cast<void*>(static_cast<intptr_t>(font_)));
  ui.ReleaseFontPixels();  // the glyphs live on in GL
  return true;
}

// Also run in the middle of a frame when a draw list asks for a reset. Both programs get the
// projection here because one command may use both.
void ImGuiGl::SetState(const ImDrawData& data, int fbWidth, int fbHeight) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha takes ONE for its source so that it is not multiplied by itself: 0.5 over an empty
  // target stores 0.5, not 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);
  // Display coordinates (y down) to clip space.
  float l = data.DisplayPos.x, r = l + data.DisplaySize.x, t = data.DisplayPos.y, b = t + data.DisplaySize.y;
  // Column-major. With DisplayPos 0 and a height of 720, y 0 gives 1, the top of clip space, and y
  // 720 gives -2 + 1 = -1, the bottom.
  const float ortho[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  plainProgram_.Use();
  glUniformMatrix4fv(plainProjection_, 1, GL_FALSE, ortho);
  program_.Use();
  glUniformMatrix4fv(projection_, 1, GL_FALSE, ortho);
  // program_ was put in use last; a stale true here would make UsePlain skip a switch it needs.
  plainBound_ = false;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

// The comparison is exact because ImGui copies the white texel's coordinates unchanged into solid
// shapes. A triangle that fails the test costs a texture fetch but looks the same.
bool ImGuiGl::PlainTriangle(const ImDrawList& list, const ImDrawCmd& cmd, unsigned at) const {
  for (unsigned k = at; k < at + 3; ++k) {
    const ImDrawVert& v = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(k)])];
    if (v.uv.x != whiteU_ || v.uv.y != whiteV_) return false;
  }
  return true;
}

void ImGuiGl::UsePlain(bool plain) {
  if (plain == plainBound_) return;
  (plain ? plainProgram_ : program_).Use();
  plainBound_ = plain;
}

void ImGuiGl::Draw(ImDrawData& data) {
  if (!ui_ || data.CmdListsCount == 0) return;
  int fbWidth = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  int fbHeight = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (fbWidth <= 0 || fbHeight <= 0) return;
  ui_->MakeCurrent();
  // PlainTriangle compares against these, so they are read before the lists are walked.
  whiteU_ = ImGui::GetIO().Fonts->TexUvWhitePixel.x;
  whiteV_ = ImGui::GetIO().Fonts->TexUvWhitePixel.y;
  SetState(data, fbWidth, fbHeight);
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    // Each upload replaces the whole store, so it does not overwrite vertices that an earlier
    // list's draw may still be reading.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)), list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)), list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // This callback is a marker value, not a function, so it must not be called.
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState) SetState(data, fbWidth, fbHeight);
        else cmd.UserCallback(list, &cmd);
        continue;
      }
      float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
      float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
      if (x1 <= x0 || y1 <= y0) continue;
      // GL measures the scissor box from the bottom: at a height of 720, a clip from y 100 to 150
      // starts at 570 and is 50 high.
      glScissor(static_cast<int>(x0), static_cast<int>(fbHeight - y1), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      // Runs of triangles that read only the white texel go to the program without the fetch;
      // in order, so what overlaps still blends as drawn.
      bool font = cmd.GetTexID() == reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_));
      unsigned end = cmd.IdxOffset + cmd.ElemCount;
      for (unsigned at = cmd.IdxOffset; at < end;) {
        bool plain = font && PlainTriangle(*list, cmd, at);
        unsigned next = at + 3;
        while (next < end && (font && PlainTriangle(*list, cmd, next)) == plain) next += 3;
        UsePlain(plain);
        // A byte offset into the bound index buffer, passed as a pointer: index 30 with 16-bit
        // indices is byte 60.
        void* first = reinterpret_cast<void*>(static_cast<intptr_t>(at * sizeof(ImDrawIdx)));
        GLsizei count = static_cast<GLsizei>(next - at);
        if (baseVertex_)
          glDrawElementsBaseVertex(GL_TRIANGLES, count, indexType, first, static_cast<GLint>(cmd.VtxOffset));
        else
          glDrawElements(GL_TRIANGLES, count, indexType, first);
        at = next;
      }
    }
  }
  // Back to the state the scene renderer leaves and expects: a clear must not be clipped.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace sr
