#include "platform/OpenUrl.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/runtime/UrlOpener.h"
#include "platform/Log.h"

#if !defined(__EMSCRIPTEN__)
extern char** environ;
#endif

namespace sr {

namespace {
UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}
}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) { return std::exchange(Opener(), std::move(opener)); }

bool OpenUrl(const char* url) {
  std::string_view u = url ? url : "";
  if (!(u.starts_with("https://") || u.starts_with("http://"))) {
    Log::Write("refused to open a link that is not http or https");
    return false;
  }
  std::string arg(u);
  if (Opener()) return Opener()(arg);
#if defined(__EMSCRIPTEN__)
  // A new browsing context that cannot reach back into the game's page.
  int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer') ? 1 : 0; }, arg.c_str());
  (void)opened;  // with noopener, browsers return null even when the tab opened
  return true;
#else
  // Straight to the opener, no shell: the address can never become a command.
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
    Log::Write("no browser opener found");
    return false;
  }
  // The opener returns once the browser has the address; reap it without holding the frame.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
#endif
}

}  // namespace sr
