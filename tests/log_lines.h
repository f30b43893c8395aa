#pragma once
// Captures the game's log lines while it lives, for tests that check what the game said.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace sr::testkit {

class LogLines {
 public:
  LogLines() { Log::SetSink(&LogLines::Take, this); }
  ~LogLines() { Log::SetSink(nullptr, nullptr); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines_) n += l == line;
    return n;
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  static void Take(std::string_view line, void* self) {
    static_cast<LogLines*>(self)->lines_.emplace_back(line);
  }
  std::vector<std::string> lines_;
};

}  // namespace sr::testkit
