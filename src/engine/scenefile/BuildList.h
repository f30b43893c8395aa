#pragma once
// The build list, build.json: every scene's index, name and file, in index order.
#include <string>
#include <vector>

namespace sr {

struct BuildEntry {
  int index = 0;
  std::string name;
  std::string file;  // relative to the scenes folder
};

// False with a message naming the file and the entry at fault; out is left as it was.
bool ReadBuildList(const std::string& path, std::vector<BuildEntry>& out, std::string& error);

}  // namespace sr
