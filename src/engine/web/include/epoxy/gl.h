#pragma once
// The web build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions emscripten
// links directly, so nothing needs to be looked up at run time.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char*) { return false; }

// ES 3.0 has no base vertex; the UI renderer asks epoxy_gl_version() first and never calls it.
inline void glDrawElementsBaseVertex(GLenum, GLsizei, GLenum, const void*, GLint) {}
