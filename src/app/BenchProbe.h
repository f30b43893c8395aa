#pragma once
// One measured run of a benchmark, in a process of its own that the bench runner started. It
// prints what it measured as "bench VALUE LABEL" lines on stdout and exits non-zero with a
// reason on stderr when the run could not be made (no display, a broken scene).
#include <chrono>
#include <cstdio>

#include "app/Options.h"

namespace sr {

class GameSession;

class BenchProbe {
 public:
  explicit BenchProbe(Options options);
  int Run();  // options.bench picks the kind

 private:
  int Race();
  bool PresetRace();  // --scene: the map's hand-over for that race; false for no race scene
  int Startup();
  int SceneChange();
  bool Open(GameSession& session);
  double Step(GameSession& session);  // one frame uncapped; its ms
  void Print(double value, const char* label) const;

  Options options_;
  std::chrono::steady_clock::time_point born_;
};

}  // namespace sr
