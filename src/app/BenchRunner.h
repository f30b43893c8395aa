#pragma once
// stagerush --bench race|startup|scene-change: starts the game --runs times as a fresh child
// process, each making one measured run (BenchProbe), and prints the median, minimum and
// maximum of every figure, with the children's peak memory.
#include <string>
#include <vector>

#include "app/Options.h"

namespace sr {

class BenchRunner {
 public:
  explicit BenchRunner(Options options) : options_(std::move(options)) {}
  int Run();

 private:
  struct Figure {
    std::string label;
    std::vector<double> values;
  };
  bool RunOnce(std::string& error);
  std::vector<std::string> ChildArguments() const;
  void Record(const std::string& label, double value);
  void PrintTable() const;

  Options options_;
  std::string storeDir_;         // start-up runs share one store file, made and removed here
  std::vector<Figure> figures_;  // in the order the children first print them
};

}  // namespace sr
