#include "engine/input/InputScript.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/NumberText.h"
#include "platform/Scenes.h"

namespace sr {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first whitespace-separated word.
std::string_view NextWord(std::string_view& rest) {
  // Both ends are trimmed here and again after the cut, so callers can test rest.empty() to learn
  // whether arguments remain.
  rest = Trim(rest);
  size_t end = rest.find_first_of(" \t");
  std::string_view w = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
  return w;
}

// nan and inf are refused: a time that compares false with everything would stop the script.
bool ToDouble(std::string_view s, double& out) {
  return NumberText::Parse(s, out) == NumberText::Read::Ok;
}

bool ToFloat(std::string_view s, float& out) {
  double v;
  // The range is checked before the cast because converting a double beyond the float range is
  // undefined behaviour.
  if (!ToDouble(s, v) || std::fabs(v) > FLT_MAX) return false;
  out = static_cast<float>(v);
  return true;
}

bool ToFloats(std::string_view rest, float* out, int n, std::string& why, const char* what) {
  for (int i = 0; i < n; ++i) {
    // When the words run out NextWord returns an empty view, which ToFloat refuses, so too few
    // numbers fail here and too many fail after the loop.
    std::string_view w = NextWord(rest);
    if (!ToFloat(w, out[i])) {
      why = std::string(what) + " needs " + std::to_string(n) + " numbers";
      return false;
    }
  }
  if (!rest.empty()) {
    why = std::string("unexpected text after ") + what + ": '" + std::string(rest) + "'";
    return false;
  }
  return true;
}

bool PhaseFromName(std::string_view n, TouchPhase& p) {
  if (n == "began") p = TouchPhase::Began;
  else if (n == "moved") p = TouchPhase::Moved;
  else if (n == "stationary") p = TouchPhase::Stationary;
  else if (n == "ended") p = TouchPhase::Ended;
  else if (n == "canceled" || n == "cancelled") p = TouchPhase::Canceled;
  else return false;
  return true;
}

}  // namespace

// Reads the time, then the event word, and lets that word decide how the rest is read. On false,
// why holds the reason and out may be partly filled, so the caller must drop it.
bool InputScript::ParseLine(std::string_view line, int number, Entry& out, std::string& why) const {
  using T = InputEvent::Type;
  std::string_view rest = line;
  std::string_view timeWord = NextWord(rest);
  if (!ToDouble(timeWord, out.time) || out.time < 0) {
    why = "expected a time in seconds, got '" + std::string(timeWord) + "'";
    return false;
  }
  std::string_view ev = NextWord(rest);
  InputEvent& e = out.event;
  e.line = number;
  if (ev.empty()) {
    why = "missing event after the time";
    return false;
  }
  if (ev == "keydown" || ev == "keyup" || ev == "key") {
    std::string_view name = NextWord(rest);
    e.key = KeyFromName(name);
    if (e.key == Key::Unknown || !rest.empty()) {
      why = "unknown key '" + std::string(name) + "'";
      return false;
    }
    // "key" is stored as a press with tap set; Parse adds the matching release as a second entry.
    e.type = ev == "keyup" ? T::KeyUp : T::KeyDown;
    out.tap = ev == "key";
    return true;
  }
  if (ev == "pointer") {
    e.type = T::PointerMove;
    float xy[2];
    if (!ToFloats(rest, xy, 2, why, "pointer")) return false;
    e.position = {xy[0], xy[1]};
    return true;
  }
  if (ev == "pointerdown" || ev == "pointerup") {
    e.type = ev == "pointerdown" ? T::PointerDown : T::PointerUp;
    // Without coordinates the event keeps hasPosition false and ApplyPointer uses the current
    // pointer position.
    e.hasPosition = !rest.empty();
    if (e.hasPosition) {
      float xy[2];
      if (!ToFloats(rest, xy, 2, why, ev == "pointerdown" ? "pointerdown" : "pointerup")) return false;
      e.position = {xy[0], xy[1]};
    }
    return true;
  }
  if (ev == "touch") {
    e.type = T::Touch;
    std::string_view idWord = NextWord(rest), phase = NextWord(rest);
    auto r = std::from_chars(idWord.data(), idWord.data() + idWord.size(), e.finger);
    // from_chars reports a number too big for int as an error, and the pointer check refuses
    // trailing characters such as "1a".
    if (idWord.empty() || r.ec != std::errc{} || r.ptr != idWord.data() + idWord.size() || e.finger < 0) {
      why = "touch needs a finger number from 0 to 2147483647, got '" + std::string(idWord) + "'";
      return false;
    }
    if (!PhaseFromName(phase, e.phase)) {
      why = "touch phase must be began, moved, stationary, ended or canceled, got '" + std::string(phase) + "'";
      return false;
    }
    float xy[2];
    if (!ToFloats(rest, xy, 2, why, "touch")) return false;
    e.position = {xy[0], xy[1]};
    return true;
  }
  if (ev == "tilt") {
    e.type = T::Tilt;
    float v[3];
    if (!ToFloats(rest, v, 3, why, "tilt")) return false;
    e.tilt = {v[0], v[1], v[2]};
    return true;
  }
  if (ev == "text") {
    e.type = T::Text;
    // Inner spaces survive, but Parse has already trimmed the ends of the line and cut it at '#',
    // so neither outer blanks nor '#' can be typed this way.
    e.text = std::string(rest);
    return true;
  }
  if (ev == "click" || ev == "press" || ev == "release") {
    e.type = ev == "click" ? T::UiClick : ev == "press" ? T::UiPress : T::UiRelease;
    if (rest.empty()) {
      why = std::string(ev) + " needs the scene path of a UI object";
      return false;
    }
    // The whole remainder is the path, so object names may contain spaces.
    e.text = std::string(rest);
    return true;
  }
  if (ev == "wait") {
    if (rest.empty()) {
      why = "wait needs the scene path of an object";
      return false;
    }
    // The event serves only as a carrier for the path; Pump does not queue a wait entry.
    out.wait = true;
    e.text = std::string(rest);
    return true;
  }
  if (ev == "slide") {
    e.type = T::UiSlide;
    // The last blank separates path and value, so "slide Menu/My Slider 0.5" gives the path
    // "Menu/My Slider" and 0.5. A lone word has no blank and is refused.
    size_t cut = rest.find_last_of(" \t");
    if (cut == std::string_view::npos || !ToFloat(rest.substr(cut + 1), e.value)) {
      why = "slide needs a scene path and a value";
      return false;
    }
    e.text = std::string(Trim(rest.substr(0, cut)));
    return true;
  }
  why = "unknown event '" + std::string(ev) + "'";
  return false;
}

bool InputScript::Parse(std::string_view text, std::string_view name, std::string& error) {
  entries_.clear();
  next_ = 0;
  int number = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++number;
    // A '#' starts a comment wherever it stands, also inside an argument.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    Entry e;
    std::string why;
    if (!ParseLine(line, number, e, why)) {
      error = std::string(name) + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    // Equal times are allowed and keep their file order. An earlier time is refused because Pump
    // stops at the first entry that is not due and would release this one late.
    if (!entries_.empty() && e.time < entries_.back().time) {
      error = std::string(name) + ":" + std::to_string(number) + ": time " + std::string(Trim(line.substr(0, line.find(' ')))) +
              " is before the line above; keep lines in time order";
      return false;
    }
    entries_.push_back(e);
    if (e.tap) {
      // "key K": a press now and a release that the queue holds back to the next frame.
      e.event.type = InputEvent::Type::KeyUp;
      entries_.push_back(e);
    }
  }
  return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  // Checked before opening, since on some platforms a folder opens as a stream and would read as
  // an empty script. The error_code overloads keep file system errors from throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "cannot read input script " + path + (std::filesystem::is_directory(path, ec) ? ": it is a folder" : "");
    return false;
  }
  // Binary mode leaves the '\r' of Windows line ends in place; Trim removes it.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read input script " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path, error);
}

// A wait at 2 that passes at now = 5 sets delay_ to 3, so a line at 2.5 runs at 5.5. The delay is
// replaced, not added to, because now already contains the earlier waits: a next wait at 4 that
// passes at 8 makes it 4.
void InputScript::Pump(double now, InputState& input) {
  // The small tolerance absorbs rounding in a clock built from steps: ten steps of 0.1 sum to just
  // under 1, and a line at 1 is still due.
  while (next_ < entries_.size() && entries_[next_].time + delay_ <= now + 1e-9) {
    const Entry& e = entries_[next_];
    if (e.wait) {
      const SceneObject* o = Scenes::Find(e.event.text);
      // Returns without moving next_, so the next Pump asks again and the lines behind the wait
      // stay held.
      if (!o || !o->activeInHierarchy()) return;
      // Later lines keep their spacing from the moment the object showed.
      delay_ = now - e.time;
      ++next_;
      continue;
    }
    input.Queue(entries_[next_++].event);
  }
}

}  // namespace sr
