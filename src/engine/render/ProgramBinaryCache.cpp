#include "engine/render/ProgramBinaryCache.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Log.h"

namespace sr {
namespace {

constexpr char kMagic[8] = {'S', 'R', 'P', 'B', 'I', 'N', '1', '\n'};

struct Header {
  char magic[8];
  uint64_t key;
  uint64_t sum;  // of the driver's bytes: not every driver checks what it is handed
  uint32_t format;
  uint32_t length;
};

std::string& Folder() {
  static std::string f = ProgramBinaryCache::DefaultFolder();
  return f;
}

// The binary formats the driver reads; none means no program binaries at all.
const std::vector<GLint>& Formats() {
  static const std::vector<GLint> formats = [] {
    GLint n = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &n);
    std::vector<GLint> f(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, f.data());
    return f;
  }();
  return formats;
}

bool Readable(uint32_t format) {
  for (GLint f : Formats())
    if (static_cast<uint32_t>(f) == format) return true;
  return false;
}

constexpr uint64_t kFnvBasis = 14695981039346656037ull;

uint64_t Mix(uint64_t h, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

uint64_t Fnv(uint64_t h, const char* s) {
  h = s ? Mix(h, s, std::strlen(s)) : h;
  return (h ^ 0xffu) * 1099511628211ull;  // a separator, so "ab"+"c" and "a"+"bc" differ
}

uint64_t Sum(const char* p, size_t n) { return Mix(kFnvBasis, p, n); }

}  // namespace

std::string ProgramBinaryCache::DefaultFolder() {
  // Relative XDG paths are to be ignored, as the base directory rules say.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/stagerush/programs";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.cache/stagerush/programs";
  return {};
}

bool ProgramBinaryCache::DriverKeepsBinaries() { return !Formats().empty(); }

void ProgramBinaryCache::SetFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& ProgramBinaryCache::folder() { return Folder(); }

uint64_t ProgramBinaryCache::Key(const char* header, const char* vertex, const char* fragment) {
  uint64_t h = Fnv(kFnvBasis, header);
  for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION})
    h = Fnv(h, reinterpret_cast<const char*>(glGetString(what)));
#if defined(__linux__)
  // llvmpipe keys its binaries by the number of processors the process may use, so a binary
  // linked under `taskset -c 0,1` is refused by a run on all cores. Each gets its own file, or
  // runs on different core sets would keep replacing each other's.
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) h = Fnv(h, std::to_string(CPU_COUNT(&cpus)).c_str());
#endif
  return Fnv(Fnv(h, vertex), fragment);
}

std::string ProgramBinaryCache::PathFor(uint64_t key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
  return Folder() + "/" + name;
}

GLuint ProgramBinaryCache::Load(uint64_t key) {
  if (Folder().empty() || Formats().empty()) return 0;
  std::string path = PathFor(key);
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Header h{};
  bool whole = bytes.size() >= sizeof h;
  if (whole) std::memcpy(&h, bytes.data(), sizeof h);
  whole = whole && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.key == key &&
          bytes.size() - sizeof h == h.length && Sum(bytes.data() + sizeof h, h.length) == h.sum;
  // A driver update makes old binaries stale, which is expected; a cut or foreign file is not.
  if (!whole) {
    Log::Write("program cache: " + path + " is damaged; the program is compiled again");
    return 0;
  }
  if (!Readable(h.format)) return 0;
  GLuint program = glCreateProgram();
  glProgramBinary(program, h.format, bytes.data() + sizeof h, static_cast<GLsizei>(h.length));
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  glDeleteProgram(program);
  return 0;
}

void ProgramBinaryCache::Save(GLuint program, uint64_t key) {
  if (Folder().empty() || Formats().empty()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> bytes(sizeof(Header) + static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei got = 0;
  glGetProgramBinary(program, length, &got, &format, bytes.data() + sizeof(Header));
  if (got != length) return;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.key = key;
  h.format = format;
  h.length = static_cast<uint32_t>(length);
  h.sum = Sum(bytes.data() + sizeof(Header), h.length);
  std::memcpy(bytes.data(), &h, sizeof h);
  std::error_code ec;
  std::filesystem::create_directories(Folder(), ec);
  // Written aside and renamed: a second game starting at the same time never reads half a file.
  std::string path = PathFor(key), part = path + "." + std::to_string(getpid()) + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(part, ec);
      return;
    }
  }
  std::filesystem::rename(part, path, ec);
  if (ec) std::filesystem::remove(part, ec);
}

}  // namespace sr
