// The scene files' JSON reader on arbitrary bytes: it must answer yes or no, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scenefile/JsonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sr::JsonDocument doc;
  std::string why;
  size_t at = 0;
  if (doc.Parse(std::string(reinterpret_cast<const char*>(data), size), why, at)) {
    (void)sr::JsonEcho(doc.root());
  } else if (at > size) {
    __builtin_trap();  // an error must point inside the text
  }
  return 0;
}
