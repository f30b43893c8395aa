/*
 * Builds a GL program from two shader bodies, preferring a stored driver binary to compiling.
 * Build looks the binary up under a key made from the version header and both bodies; when Load
 * gives 0 it compiles, links and saves the result under that same key. A failure returns false
 * with the stage and driver log in error, and leaves id_ at 0.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/render/ProgramBinaryCache.h"

namespace sr {
namespace {

GLuint Compile(GLenum type, const char* body, std::string& error) {
  std::string src = GlProgram::VersionHeader();
  src += body;
  const char* p = src.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(len > 1 ? len : 1);
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

const char* GlProgram::VersionHeader() {
  // Decided once, on the first call, so a GL context must be current by then.
  static const bool es = !epoxy_is_desktop_gl();
  return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexBody, const char* fragmentBody, std::string& error) {
  uint64_t key = ProgramBinaryCache::Key(VersionHeader(), vertexBody, fragmentBody);
  id_ = ProgramBinaryCache::Load(key);
  fromCache_ = id_ != 0;
  if (fromCache_) return true;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  // The hint takes effect at link time, so it has to come before glLinkProgram.
  glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked here; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  ProgramBinaryCache::Save(id_, key);
  return true;
}

}  // namespace sr
