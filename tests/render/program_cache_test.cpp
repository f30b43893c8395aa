// Linked programs come back from the program cache without compiling, and a damaged or foreign
// cache file is never trusted: the program is compiled again and the file replaced.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/window/GameWindow.h"
#include "platform/Log.h"
#include "../temp_folder.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

// Builds the same small program repeatedly in a real GL context and watches fromCache, the files
// on disk and the log to tell a stored binary from a fresh compile. The fixture points the shared
// cache folder and log sink at itself for one test and puts the folder back afterwards. The tests
// go through a store, a hit, a miss for changed source, a disabled cache and three kinds of
// damaged file.
const char* kVertex = "layout(location = 0) in vec2 aPos;\nuniform vec2 uShift;\n"
                      "void main() { gl_Position = vec4(aPos + uShift, 0.0, 1.0); }\n";
const char* kFragment = "uniform vec4 uTint;\nout vec4 fragColor;\nvoid main() { fragColor = uTint; }\n";

class ProgramCache : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string message;
    ASSERT_TRUE(window.Create({320, 240, false, false, false}, message)) << message;
    saved = ProgramBinaryCache::folder();
    dir = folder.path() / "programs";
    ProgramBinaryCache::SetFolder(dir.string());
    Log::SetSink([](std::string_view line, void* self) { static_cast<ProgramCache*>(self)->log.emplace_back(line); }, this);
  }
  void TearDown() override {
    Log::SetSink(nullptr, nullptr);
    if (!dir.empty()) ProgramBinaryCache::SetFolder(saved);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string File(const char* vertex) const {
    return ProgramBinaryCache::PathFor(ProgramBinaryCache::Key(GlProgram::VersionHeader(), vertex, kFragment));
  }
  // A usable program: linked, with its uniforms where the sources put them.
  static void ExpectUsable(const GlProgram& p) {
    GLint linked = 0;
    glGetProgramiv(p.id(), GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    EXPECT_GE(p.Uniform("uShift"), 0);
    EXPECT_GE(p.Uniform("uTint"), 0);
  }

  GameWindow window;
  std::string saved;
  testkit::TempFolder folder;
  fs::path dir;
  std::vector<std::string> log;
};

TEST_F(ProgramCache, ASecondBuildLoadsTheStoredBinaryAndOtherSourcesGetTheirOwn) {
  std::string error;
  GlProgram first;
  ASSERT_TRUE(first.Build(kVertex, kFragment, error)) << error;
  EXPECT_FALSE(first.fromCache());
  ASSERT_TRUE(fs::exists(File(kVertex)));
  GlProgram second;
  ASSERT_TRUE(second.Build(kVertex, kFragment, error)) << error;
  EXPECT_TRUE(second.fromCache());
  ExpectUsable(second);

  // One character more is another program: it must not pick up the first one's binary.
  std::string other = std::string(kVertex) + "\n";
  GlProgram third;
  ASSERT_TRUE(third.Build(other.c_str(), kFragment, error)) << error;
  EXPECT_FALSE(third.fromCache());
  EXPECT_NE(File(other.c_str()), File(kVertex));
  // Two misses and a hit have gone by without a log line.
  EXPECT_TRUE(log.empty());

  // Switched off, nothing is read or written.
  ProgramBinaryCache::SetFolder("");
  GlProgram off;
  ASSERT_TRUE(off.Build(kVertex, kFragment, error)) << error;
  // The binary from the first build is still in dir, so only the cleared folder explains a compile
  // here.
  EXPECT_FALSE(off.fromCache());
}

TEST_F(ProgramCache, ADamagedFileIsReportedCompiledAgainAndReplaced) {
  std::string error;
  {
    GlProgram p;
    ASSERT_TRUE(p.Build(kVertex, kFragment, error)) << error;
  }
  std::string path = File(kVertex);
  auto whole = fs::file_size(path);
  struct Damage {
    const char* what;
    void (*apply)(const std::string& path, uintmax_t size);
  };
  const Damage damages[] = {
      {"cut short", [](const std::string& p, uintmax_t size) { fs::resize_file(p, size / 2); }},
      {"empty", [](const std::string& p, uintmax_t) { fs::resize_file(p, 0); }},
      {"payload overwritten", [](const std::string& p, uintmax_t size) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Overwrites the last 64 bytes only: in a 1000-byte file, bytes 936 to 999. The size
         // stays the same, so length alone can't reveal this damage.
         f.seekp(static_cast<std::streamoff>(size - 64));
         f.write(std::string(64, '\x5a').data(), 64);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    log.clear();
    // Each round damages a whole file, since the round before ended with the cache having replaced
    // it.
    d.apply(path, whole);
    GlProgram p;
    ASSERT_TRUE(p.Build(kVertex, kFragment, error)) << error;
    EXPECT_FALSE(p.fromCache());
    ExpectUsable(p);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "program cache: " + path + " is damaged; the program is compiled again");
    GlProgram again;
    ASSERT_TRUE(again.Build(kVertex, kFragment, error)) << error;
    EXPECT_TRUE(again.fromCache());
    EXPECT_EQ(fs::file_size(path), whole);
  }
}

// Mesa hands out program binaries only while its own shader cache is on. Without it the game
// cannot keep its programs, says so once at the start, and warms its passes where a frame may be
// long instead of on the menu's first frames.
TEST(ProgramCacheDriver, WithoutTheDriversShaderCacheTheStartSaysThatNothingIsKept) {
  const std::string notice = "keeps no program binaries";
  auto run = [](const std::string& env) {
    std::string cmd = env + " " + STAGERUSH_BINARY + " --store :memory: --frames 3 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
      pclose(p);
    }
    return out;
  };
  std::string off = run("MESA_SHADER_CACHE_DISABLE=true");
  ASSERT_EQ(off.find("no display"), std::string::npos) << off;
  EXPECT_NE(off.find(notice), std::string::npos) << off;
  std::string on = run("MESA_SHADER_CACHE_DISABLE=false");
  EXPECT_EQ(on.find(notice), std::string::npos) << on;
}

}  // namespace
}  // namespace sr
