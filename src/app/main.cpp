#include <csignal>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/App.h"
#if defined(__EMSCRIPTEN__)
#include "app/BrowserLoop.h"
#endif

int main(int argc, char** argv) {
  // Past a file size limit a write should fail and be reported, not end the game unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
#if defined(__GLIBC__)
  // One malloc arena for every thread. glibc gives each thread that allocates its own, and the
  // software rasteriser's threads and our start-up workers each left a few hundred kilobytes
  // free but resident in theirs (about 10 MB in all); none of them allocates in a frame.
  mallopt(M_ARENA_MAX, 1);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
#if defined(__EMSCRIPTEN__)
  int code = sr::RunApp(args);
  if (!sr::BrowserLoopRunning()) sr::TellPageTheGameEnded(code);  // the store tool, --help, an error
  return code;
#else
  return sr::RunApp(args);
#endif
}
