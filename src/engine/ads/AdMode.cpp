/*
 * Parsing and naming search the same table, so a new mode needs one entry here to work both ways.
 */
#include "engine/ads/AdMode.h"

namespace sr {

namespace {
struct Entry {
  AdMode mode;
  const char* name;
};
constexpr Entry kModes[] = {{AdMode::Off, "off"}, {AdMode::Watch, "watch"}, {AdMode::Skip, "skip"},
                            {AdMode::Fail, "fail"}, {AdMode::House, "house"}};
}  // namespace

bool ParseAdMode(std::string_view text, AdMode& out) {
  for (const Entry& e : kModes)
    if (text == e.name) {
      out = e.mode;
      return true;
    }
  // out keeps its old value on an unknown name; matching is exact, including case.
  return false;
}

const char* AdModeName(AdMode mode) {
  for (const Entry& e : kModes)
    if (e.mode == mode) return e.name;
  return "?";
}

}  // namespace sr
