#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"

namespace sr {

class Runtime;
class StoreService;

// One run of the game: the runtime with every engine service attached, in a window or headless.
class GameSession {
 public:
  explicit GameSession(Options options);
  ~GameSession();

  int Run();           // the game loop; exit code
  // The browser draws the frames: starts, hands the loop to the page and returns at once;
  // the session must outlive the call. Only in the web build.
  int RunInBrowser();
  int VerifyStages();  // drives every chapter stage headless and prints one row per stage
  // Opens the scene headless on an empty store and prints every button binding of it.
  int ListButtons(std::ostream& out);

  // For tests that drive a session frame by frame.
  bool Start(std::string& error);
  bool Step();  // one frame; false once the run should stop
  int Finish();  // after the last frame: the quit notice, the screenshot, the save; exit code
  Runtime& runtime();

  // For the benchmarks.
  struct Phase {
    std::string name;
    double ms;
  };
  const std::vector<Phase>& startPhases() const { return phases_; }  // Start, step by step
  bool windowed() const;
  double lastRenderMs() const;

 private:
  struct Services;
  bool OpenStore(std::string& error);
  bool SaveProgress();  // at exit: false, having said what was lost, when it could not be written
  void OpenAds();
  bool ResolveScene(int& index, std::string& error) const;
  void Report(const std::string& line) const;

  Options options_;
  std::unique_ptr<Services> services_;
  long long framesRun_ = 0;
  std::vector<Phase> phases_;
};

}  // namespace sr
