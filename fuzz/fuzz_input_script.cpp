// Input scripts on arbitrary text: parsed or refused with a line number, never undefined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sr::InputScript script;
  std::string error;
  if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", error)) return 0;
  double last = 0;
  for (const sr::InputScript::Entry& e : script.entries()) {
    if (!std::isfinite(e.time) || e.time < last) __builtin_trap();  // the replay relies on both
    last = e.time;
  }
  return 0;
}
