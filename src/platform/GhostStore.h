#pragma once
// Best runs kept beside the progress, in a table of their own in the same file. A run is tied
// to a hash of the layout it was driven on: a stage that changed gives no ghost, rather than a
// car driving through its new walls. Saves are written off the frame.
#include <cstdint>
#include <string_view>
#include <vector>

namespace sr {

class GhostStore {
 public:
  // The recording kept for key on this layout; false when there is none, it is stale or damaged.
  static bool Load(std::string_view key, uint64_t layout, std::vector<uint8_t>& data);
  static void Save(std::string_view key, uint64_t layout, std::vector<uint8_t> data);
};

}  // namespace sr
