#pragma once
#include <string>
#include <vector>

namespace sr {

// The whole program: the store tool, or the game in a window or headless. Returns the exit code.
int RunApp(const std::vector<std::string>& args);

// Where build.json and the scene files are: --scenes, $STAGERUSH_SCENES, next to the program
// (../scenes or ./scenes), else the source tree the program was built from.
std::string FindScenesDir(const std::string& requested);
// The same, looking beside exe (the running binary) first.
std::string FindScenesDir(const std::string& requested, const std::string& exe);

}  // namespace sr
