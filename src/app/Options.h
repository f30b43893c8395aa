#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sr {

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool autoplay = false;
  bool verifyStages = false;
  bool verifyRaces = false;
  bool untimed = false;             // --verify-stages without the limits: for calibration
  bool help = false;
  bool listComponents = false;
  bool measureCars = false;         // print each car template's measured figures as JSON
  bool listButtons = false;         // with scene: print its buttons' bindings
  bool vsync = true;
  int windowWidth = 1280, windowHeight = 720;
  long long frames = -1;            // -1: until the window closes
  std::optional<int> stage;
  std::optional<unsigned long long> seed;
  std::string driver = "bot";       // who drives with --autoplay: "bot" or "human"
  // --verify-stages --driver human: the player model again with these assists on.
  bool assistSteering = false, assistAutoAccelerate = false;
  std::optional<int> reactionMs;    // the player model's reaction time; unset: its own
  std::optional<int> quality;       // graphics quality 0-5; unset: the engine's default
  std::string bench;                // race | startup | scene-change; empty: play
  bool benchChild = false;          // one measured run, started by the bench itself
  int runs = 5;
  double benchSeconds = 20;         // length of a benchmarked race
  std::string store;                // empty: the default file
  std::string scene;                // name or build index; empty: index 0
  std::string screenshot;
  std::string inputScript;
  std::string scenesDir;            // empty: found next to the program
  std::string economy;              // "full" or "short": the economy run; empty: none
  // Written to the store before the first scene opens, as a menu's hand-over would.
  std::vector<std::pair<std::string, int>> presetInts;
  std::string ads;                  // off|watch|skip|fail|house; empty: house in a window, off headless
};

// Parses the command line; false with a message for unknown flags or bad values.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace sr
