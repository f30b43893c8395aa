#pragma once
// The game's diagnostic log: one plain line per call, on stderr. Texts stay exactly as the game
// writes them; a number follows without a space ("stage number7").
#include <string>
#include <string_view>

#include "platform/NumberText.h"

namespace sr {

class Log {
 public:
  static void Write(std::string_view line);
  static void Write(std::string_view text, int number) { Write(std::string(text) + std::to_string(number)); }
  static void Write(std::string_view text, float number) { Write(std::string(text) + FormatFloat(number)); }
  static std::string FormatFloat(float v) { return NumberText::Format(v); }
  // Tests capture the log; the sink gets every line.
  using Sink = void (*)(std::string_view line, void* user);
  static void SetSink(Sink sink, void* user);
};

}  // namespace sr
