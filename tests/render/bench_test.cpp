// stagerush --bench in a window: each kind runs its fresh child processes and prints its figures.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Runs the built binary through a shell for each bench kind and checks its exit code and that the
// expected labels appear in what it printed; the measured values themselves are not judged.
std::string Bench(const std::string& args, int& code) {
  std::string cmd = std::string(STAGERUSH_BINARY) + " --bench " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // code stays as the caller set it, here -1, so a failed start can't pass for exit code 0.
  if (!p) return out;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int status = pclose(p);
  // An end by signal carries no exit status and is mapped to -1, again a failure.
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(BenchTest, EachKindPrintsItsFigures) {
  struct Case {
    const char* args;
    std::vector<const char*> figures;
  } cases[] = {
      {"race --runs 1 --seconds 2 --stage 3", {"average fps", "1 % low fps", "0.1 % low fps", "peak memory, MB"}},
      // A circuit and an environment's checkpoint course, driven by the bot as a stage is.
      {"race --runs 1 --seconds 2 --scene 9", {"race of scene 9", "average fps", "1 % low fps"}},
      {"race --runs 1 --seconds 2 --scene 2", {"race of scene 2", "average fps", "1 % low fps"}},
      {"startup --runs 2",
       {"exec to first menu frame", "window and GL context", "first menu frame", "menu frames 2-30 over 33 ms"}},
      {"scene-change --runs 1", {"change frame, ms", "  parse", "worst frame from the click on, ms"}},
  };
  for (const Case& c : cases) {
    int code = -1;
    std::string out = Bench(c.args, code);
    EXPECT_EQ(code, 0) << c.args << "\n" << out;
    EXPECT_NE(out.find("median"), std::string::npos) << out;
    for (const char* f : c.figures) EXPECT_NE(out.find(f), std::string::npos) << c.args << ": " << f << "\n" << out;
  }
}

// Only race scenes can be benchmarked as races: a menu or a chapter scene is refused by name.
TEST(BenchTest, ARaceOfANonRaceSceneIsRefused) {
  for (const char* scene : {"0", "7", "12", "circuit"}) {
    int code = 0;
    std::string out = Bench(std::string("race --runs 1 --seconds 1 --scene ") + scene, code);
    EXPECT_NE(code, 0) << scene << "\n" << out;
    EXPECT_NE(out.find("takes a circuit (9-11) or an environment (2-6)"), std::string::npos) << scene << "\n" << out;
  }
}

}  // namespace
