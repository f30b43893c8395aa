#pragma once
// Timed input read from a text file (--input-script FILE): one event per line,
// "<seconds> <event> <args>", replayed into the input queue as the game clock passes each
// time. The format is described in docs/input-scripts.md.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputState.h"

namespace sr {

class InputScript {
 public:
  struct Entry {
    double time = 0;
    InputEvent event;
    bool tap = false;  // "key K": down, then up in the next frame
    bool wait = false; // "wait PATH": hold the script until that object is shown
  };

  // False with "name:line: reason" for the first bad line.
  bool Parse(std::string_view text, std::string_view name, std::string& error);
  bool Load(const std::string& path, std::string& error);

  // Queues every event due at game-clock time now (seconds since the game started).
  void Pump(double now, InputState& input);
  bool finished() const { return next_ >= entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }
  double endTime() const { return entries_.empty() ? 0 : entries_.back().time; }

 private:
  bool ParseLine(std::string_view line, int number, Entry& out, std::string& why) const;

  std::vector<Entry> entries_;
  size_t next_ = 0;
  double delay_ = 0;  // how long the waits so far have held the script
};

}  // namespace sr
