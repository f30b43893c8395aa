#pragma once
// The game's sounds, synthesised once at start-up so the game ships no audio files: an engine
// hum that loops seamlessly (its pitch follows the car), countdown beeps and the go horn, a
// blast, a win jingle, a music loop, a boost whoosh and a UI click. Mono, 44.1 kHz, 16 bits:
// half the memory of floats, and the rounding is far below anything a speaker plays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

struct AudioClip {
  std::string name;
  std::vector<int16_t> samples;
  int rate = 44100;
  float Sample(size_t i) const { return samples[i] * (1.f / 32767.f); }
  float seconds() const { return rate > 0 ? static_cast<float>(samples.size()) / rate : 0.f; }
};

class ClipLibrary {
 public:
  // Length in seconds without synthesising anything; 0 for an unknown name.
  static float Length(std::string_view name);
  static const std::vector<std::string_view>& Names();
  // Every clip, built on first use.
  static const ClipLibrary& Get();
  // Frees every clip (the next Get builds them again). Only while no mixer is open: its voices
  // point into the clips.
  static void Release();
  const AudioClip* Find(std::string_view name) const;

 private:
  ClipLibrary();
  std::vector<AudioClip> clips_;
};

}  // namespace sr
