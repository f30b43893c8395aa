#pragma once
// Linked programs kept on disk as the driver's own binaries. Loading one skips the GLSL compiler
// altogether: on Mesa its first use builds the built-in function library, about 5 MB that stays
// resident as long as the context does, even when every shader comes from its own cache.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace sr {

class ProgramBinaryCache {
 public:
  // $XDG_CACHE_HOME/stagerush/programs, else ~/.cache/stagerush/programs.
  static std::string DefaultFolder();
  // Empty turns the cache off. Tests point it at a folder of their own.
  static void SetFolder(std::string folder);
  static const std::string& folder();

  // Whether the driver hands out program binaries at all. Mesa offers them only while its own
  // shader cache is on: without it every start compiles every shader and its variants afresh.
  static bool DriverKeepsBinaries();

  // A program's key: its sources and the driver that links them.
  static uint64_t Key(const char* header, const char* vertex, const char* fragment);
  // A program linked from the stored binary, or 0: a missing, stale or damaged file (or a driver
  // without program binaries) leaves it to the caller to compile.
  static GLuint Load(uint64_t key);
  // Stores a linked program; a failed write only costs the next start its compile.
  static void Save(GLuint program, uint64_t key);
  static std::string PathFor(uint64_t key);
};

}  // namespace sr
