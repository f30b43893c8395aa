#pragma once
// A linked GLSL program. Sources are written once for both desktop GL 3.3 and GLSL ES 3.00:
// only the version line differs, and it is added here. A program linked once is kept as the
// driver's binary (ProgramBinaryCache) and later loaded without compiling.
#include <epoxy/gl.h>

#include <string>

namespace sr {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  bool Build(const char* vertexBody, const char* fragmentBody, std::string& error);
  GLuint id() const { return id_; }
  bool fromCache() const { return fromCache_; }  // linked from a stored binary, nothing compiled
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void Use() const { glUseProgram(id_); }

  // "#version 300 es" on GLES contexts, "#version 330 core" on desktop.
  static const char* VersionHeader();

 private:
  GLuint id_ = 0;
  bool fromCache_ = false;
};

}  // namespace sr
