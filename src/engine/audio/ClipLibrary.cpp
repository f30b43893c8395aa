#include "engine/audio/ClipLibrary.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

namespace sr {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

struct ClipSpec {
  std::string_view name;
  float seconds;
};

// Lengths are fixed here so isPlaying() works in headless runs that never synthesise.
constexpr ClipSpec kSpecs[] = {
    {"engine", 1.0f}, {"music", 8.0f}, {"countdown", 6.0f}, {"beep", 0.22f}, {"go", 0.9f},
    {"blast", 1.8f},  {"win", 2.6f},   {"boost", 1.1f},     {"click", 0.07f},
    {"crash", 0.7f},  {"scrape", 1.0f},
};

// A linear congruential generator with a fixed seed, so each build of a clip gives the same
// samples. Dropping the weak low 8 bits leaves 24, which a float holds exactly; they map to -1 up
// to just under 1.
struct Noise {
  uint32_t s = 22222;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 8388608.f - 1.f;
  }
};

// A linear attack, then an exponential decay. The decay alone would still be at about 0.018 at the
// end and click when cut, so the last factor brings it to zero. Halfway through a tone, with the
// attack over, the level is exp(-2) * 0.5, about 0.07.
float Envelope(float t, float attack, float length) {
  if (t < 0 || t > length) return 0;
  float a = attack > 0 ? std::fmin(1.f, t / attack) : 1.f;
  return a * std::exp(-4.f * t / length) * (1 - t / length);
}

// Adds to what the buffer already holds, so tones can overlap. A tone that runs past the end is
// cut there; start must not be negative.
void AddTone(std::vector<float>& out, float start, float length, float freq, float gain, float attack = 0.005f) {
  int s0 = static_cast<int>(start * kRate), n = static_cast<int>(length * kRate);
  for (int i = 0; i < n && s0 + i < static_cast<int>(out.size()); ++i) {
    float t = static_cast<float>(i) / kRate;
    out[s0 + i] += gain * Envelope(t, attack, length) * std::sin(kTau * freq * t);
  }
}

// Two detuned squares with vibrato: a horn that says "go".
void AddHorn(std::vector<float>& out, float start, float length) {
  int s0 = static_cast<int>(start * kRate), n = static_cast<int>(length * kRate);
  for (int i = 0; i < n && s0 + i < static_cast<int>(out.size()); ++i) {
    float t = static_cast<float>(i) / kRate;
    float vib = 1 + 0.006f * std::sin(kTau * 6 * t);
    float a = std::sin(kTau * 440 * vib * t) > 0 ? 1.f : -1.f;
    // 554.4 Hz is 1.26 times 440 Hz, a major third above it.
    float b = std::sin(kTau * 554.4f * vib * t) > 0 ? 1.f : -1.f;
    // Rises over 20 ms and falls over the last 150 ms, so neither end clicks. A horn of 0.9 s
    // starts to fade at 0.75 s.
    float env = std::fmin(1.f, t / 0.02f) * (t > length - 0.15f ? (length - t) / 0.15f : 1.f);
    out[s0 + i] += 0.16f * env * (a + b);
  }
}

std::vector<float> Engine() {
  // 50 Hz fundamental: exactly 50 periods in the second, so the loop has no seam.
  std::vector<float> s(kRate);
  for (int i = 0; i < kRate; ++i) {
    float t = static_cast<float>(i) / kRate, v = 0;
    // Nine harmonics, each at 1/h strength, approach a sawtooth. All are multiples of 50 Hz, so
    // they also complete whole periods in the second.
    for (int h = 1; h <= 9; ++h) v += std::sin(kTau * 50 * h * t) / h;
    // Swings the level between 0.5 and 1. At 25 Hz it makes 25 full cycles in the clip, which
    // keeps the loop seamless; a rate that is not a whole number would break it.
    v *= 0.75f + 0.25f * std::sin(kTau * 25 * t);  // the firing rhythm
    s[i] = 0.28f * v;
  }
  return s;
}

std::vector<float> Music() {
  // 120 bpm, four chords of two seconds each: A minor, F, C, G.
  std::vector<float> s(8 * kRate, 0.f);
  const float roots[4] = {110.f, 87.31f, 130.81f, 98.f};
  // Frequency ratio of each chord's third to its root: minor for the first chord, major for the
  // others.
  const float third[4] = {1.189f, 1.26f, 1.26f, 1.26f};
  Noise noise;
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Each chord lasts two seconds: t = 5 gives index 2, the C chord.
    int chord = static_cast<int>(t / 2) % 4;
    // Seconds since the last beat and the last eighth note. The decays below run on these, so
    // every note restarts at full level.
    float beat = std::fmod(t, 0.5f), eighth = std::fmod(t, 0.25f);
    float root = roots[chord];
    float bass = (std::fmod(t * root, 1.f) < 0.5f ? 1.f : -1.f) * 0.09f * std::exp(-6 * eighth);
    // The pitch drops from about 140 Hz towards 50 Hz within the beat, which gives the drum its
    // thud.
    float kick = 0.45f * std::sin(kTau * (50 + 90 * std::exp(-30 * beat)) * beat) * std::exp(-9 * beat);
    // Shifted by half a beat, so the hat sounds between the kicks: it is zero at t = 0.25, 0.75
    // and so on.
    float hatT = std::fmod(t + 0.25f, 0.5f);
    float hat = 0.05f * noise.Next() * std::exp(-60 * hatT);
    int step = static_cast<int>(t / 0.25f) % 4;
    // The lead steps through the octave, the third above it, the fifth above it and the second
    // octave. Over a root of 110 Hz that is 220, about 262, 330 and 440 Hz, played twice per
    // chord.
    float mult[4] = {2.f, 2.f * third[chord], 3.f, 4.f};
    float lead = 0.06f * std::sin(kTau * root * mult[step] * t) * std::exp(-5 * eighth);
    s[i] = bass + kick + hat + lead;
  }
  return s;
}

std::vector<float> Countdown() {
  // Matches the race's count: figures at 1.5, 3.0 and 4.5 s, GO at 5.0 s.
  std::vector<float> s(6 * kRate, 0.f);
  for (float at : {1.5f, 3.0f, 4.5f}) AddTone(s, at, 0.22f, 660, 0.5f);
  AddHorn(s, 5.0f, 0.9f);
  return s;
}

std::vector<float> Blast() {
  std::vector<float> s(static_cast<size_t>(1.8f * kRate));
  Noise noise;
  float low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // A one-pole low-pass filter whose coefficient falls from 0.22 towards 0.02, so the noise
    // starts bright and turns to a rumble.
    low += (noise.Next() - low) * (0.02f + 0.2f * std::exp(-3 * t));
    float thump = std::sin(kTau * (40 + 60 * std::exp(-8 * t)) * t) * std::exp(-5 * t);
    // The last factor is a 4 ms fade-in that avoids a click at the start.
    s[i] = (1.6f * low + 0.6f * thump) * std::exp(-2.2f * t) * std::fmin(1.f, t / 0.004f);
  }
  return s;
}

std::vector<float> Win() {
  std::vector<float> s(static_cast<size_t>(2.6f * kRate), 0.f);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  // Four rising notes start 0.14 s apart and last 0.3 s, so they overlap; each has a faint copy an
  // octave up.
  for (int k = 0; k < 4; ++k) {
    AddTone(s, k * 0.14f, 0.3f, notes[k], 0.32f);
    AddTone(s, k * 0.14f, 0.3f, notes[k] * 2, 0.06f);
  }
  // The held chord runs from 0.6 to 2.55 s, just inside the 2.6 s buffer.
  for (float f : {523.25f, 659.25f, 783.99f}) AddTone(s, 0.6f, 1.95f, f, 0.2f, 0.02f);
  return s;
}

std::vector<float> Boost() {
  std::vector<float> s(static_cast<size_t>(1.1f * kRate));
  Noise noise;
  float y = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float cutoff = 0.02f + 0.25f * std::sin(3.14159f * t / 1.1f);  // the whoosh opens and closes
    y += (noise.Next() - y) * cutoff;
    // The half sine is zero at both ends and full at 0.55 s, so the sound swells and fades without
    // clicks.
    s[i] = 0.9f * y * std::sin(3.14159f * t / 1.1f);
  }
  return s;
}

std::vector<float> Beep() {
  std::vector<float> s(static_cast<size_t>(0.22f * kRate), 0.f);
  AddTone(s, 0, 0.22f, 880, 0.5f);
  return s;
}

std::vector<float> Go() {
  std::vector<float> s(static_cast<size_t>(0.9f * kRate), 0.f);
  AddHorn(s, 0, 0.9f);
  return s;
}

// A hit on a barrier: a hard noise crack over the panel's clang, two inharmonic rings that die fast.
std::vector<float> Crash() {
  std::vector<float> s(static_cast<size_t>(0.7f * kRate));
  Noise noise;
  float low = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    low += (noise.Next() - low) * 0.35f;
    float crack = low * std::exp(-18 * t);
    float clang = (std::sin(kTau * 310 * t) + 0.7f * std::sin(kTau * 737 * t) + 0.4f * std::sin(kTau * 1290 * t)) *
                  std::exp(-7 * t);
    s[i] = (1.2f * crack + 0.35f * clang) * std::fmin(1.f, t / 0.002f);
  }
  return s;
}
// Metal dragged along a rail: grinding noise with a rattle, a whole number of rattles in the
// second so the loop has no seam.
std::vector<float> Scrape() {
  std::vector<float> s(kRate);
  Noise noise;
  float band = 0, low = 0;
  for (int i = 0; i < kRate; ++i) {
    float t = static_cast<float>(i) / kRate;
    float n = noise.Next();
    low += (n - low) * 0.08f;
    band += ((n - low) - band) * 0.5f;  // the upper noise: the grind
    float rattle = 0.6f + 0.4f * std::sin(kTau * 23 * t) * std::sin(kTau * 7 * t);
    s[i] = band * rattle;
  }
  return s;
}
std::vector<float> Click() {
  std::vector<float> s(static_cast<size_t>(0.07f * kRate), 0.f);
  AddTone(s, 0, 0.07f, 1800, 0.35f, 0.001f);
  return s;
}

}  // namespace

// A name missing from the table gives 0, which callers read as a sound that never plays.
float ClipLibrary::Length(std::string_view name) {
  for (const ClipSpec& c : kSpecs)
    if (c.name == name) return c.seconds;
  return 0;
}

const std::vector<std::string_view>& ClipLibrary::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const ClipSpec& c : kSpecs) v.push_back(c.name);
    return v;
  }();
  return names;
}

ClipLibrary::ClipLibrary() {
  auto add = [this](std::string_view name, std::vector<float> s, float peak) {
    // Synthesis rounds; the table above is the length everyone else relies on.
    s.resize(static_cast<size_t>(Length(name) * kRate + 0.5f), 0.f);
    // Each clip gets a set peak, so the mix balance is chosen here, not by the maths above.
    float top = 0;
    for (float v : s) top = std::fmax(top, std::fabs(v));
    float k = top > 0 ? 32767.f * peak / top : 0.f;
    std::vector<int16_t> q(s.size());
    for (size_t i = 0; i < s.size(); ++i) q[i] = static_cast<int16_t>(std::lrint(s[i] * k));
    clips_.push_back({std::string(name), std::move(q), kRate});
  };
  add("engine", Engine(), 0.55f);
  add("music", Music(), 0.6f);
  add("countdown", Countdown(), 0.85f);
  add("beep", Beep(), 0.8f);
  add("go", Go(), 0.85f);
  add("blast", Blast(), 0.95f);
  add("win", Win(), 0.8f);
  add("boost", Boost(), 0.7f);
  add("click", Click(), 0.5f);
  add("crash", Crash(), 0.9f);
  add("scrape", Scrape(), 0.45f);
}

namespace {
std::mutex libraryLock;
std::unique_ptr<const ClipLibrary> library;
}  // namespace

// Building happens under the lock, so threads that arrive during the first call wait for the
// finished library. The constructor must not call Get, or it would wait on itself. The reference
// holds until Release.
const ClipLibrary& ClipLibrary::Get() {
  std::lock_guard<std::mutex> hold(libraryLock);
  if (!library) library.reset(new ClipLibrary());
  return *library;
}

void ClipLibrary::Release() {
  std::lock_guard<std::mutex> hold(libraryLock);
  library.reset();
}

// The clip list does not change after construction, so the pointer stays valid until Release; null
// means an unknown name.
const AudioClip* ClipLibrary::Find(std::string_view name) const {
  for (const AudioClip& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace sr
