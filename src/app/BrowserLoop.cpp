// The web build's game loop: the browser calls a frame at each display refresh, and the
// session ends when a frame says so. Nothing here runs in the desktop build.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "app/BrowserLoop.h"
#include "app/GameSession.h"

namespace sr {

namespace {
bool running = false;

// A headless run's frames are fixed 1/60 s steps, not tied to the display: as many run as fit
// in this much of each of the page's frames.
constexpr double kHeadlessSliceMs = 12;

void Frame(void* user) {
  auto* session = static_cast<GameSession*>(user);
  static bool first = true;
  const double until = emscripten_get_now() + (session->windowed() ? 0 : kHeadlessSliceMs);
  bool more = true;
  do more = session->Step();
  while (more && emscripten_get_now() < until);
  if (first) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
  first = false;
  if (more) return;
  emscripten_cancel_main_loop();
  running = false;
  TellPageTheGameEnded(session->Finish());
}
}  // namespace

bool BrowserLoopRunning() { return running; }

void TellPageTheGameEnded(int code) {
  EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}

int GameSession::RunInBrowser() {
  std::string error;
  if (!Start(error)) {
    Report(error);
    return 1;
  }
  // 0: at the display's own rate, through requestAnimationFrame.
  running = true;
  emscripten_set_main_loop_arg(Frame, this, 0, false);
  return 0;
}

}  // namespace sr
#endif
