#include <csignal>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
  // Past a file size limit a write should fail and be reported, not end the game unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  return sr::RunApp(args);
}
