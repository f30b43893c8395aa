#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sr {

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool autoplay = false;
  bool verifyStages = false;
  bool help = false;
  bool listComponents = false;
  int windowWidth = 1280, windowHeight = 720;
  long long frames = -1;            // -1: until the window closes
  std::optional<int> stage;
  std::optional<unsigned long long> seed;
  std::string store;                // empty: the default file
  std::string scene;                // name or build index; empty: index 0
  std::string screenshot;
  std::string inputScript;
  std::string scenesDir;            // empty: found next to the program
  std::string economy;              // "full" or "short": the economy run; empty: none
  std::string ads;                  // off|watch|skip|fail|house; empty: house in a window, off headless
};

// Parses the command line; false with a message for unknown flags or bad values.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace sr
