#pragma once
// Mixes the playing AudioSources in SDL's audio callback. The main thread starts and stops
// voices and, once a frame, copies each source's volume and pitch across; the callback thread
// only reads samples, so the short device lock around those updates is the only sharing.
#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/runtime/Subsystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sr {

class AudioSource;

class AudioMixer : public Subsystem {
 public:
  AudioMixer() = default;
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Initialises SDL audio and opens the default device (SDL_AUDIODRIVER=dummy works).
  bool Open(std::string& error);
  void Close();
  bool open() const { return device_ != 0; }
  static AudioMixer* Current() { return current_; }

  void Play(const AudioSource& source);
  void Stop(HandleId source);
  void EndFrame() override;  // volumes and pitches follow their sources
  size_t voiceCount() const { return voices_.size(); }
  // Scales everything the game plays (an ad on screen turns the game down); 1 is normal.
  void SetDuck(float gain) { duck_.store(Clamp01(gain), std::memory_order_relaxed); }
  float duck() const { return duck_.load(std::memory_order_relaxed); }

  // Mixes frames of stereo float samples; the callback's work, public for tests and benchmarks.
  void Mix(float* out, int frames);

 private:
  struct Voice {
    HandleId source;
    const AudioClip* clip = nullptr;
    double position = 0;
    float volume = 1, pitch = 1;
    bool loop = false, done = false;
  };
  static void Callback(void* user, Uint8* stream, int len);

  std::vector<Voice> voices_;
  SDL_AudioDeviceID device_ = 0;
  int deviceRate_ = 44100;
  bool ownsSubsystem_ = false;
  std::atomic<float> duck_{1.f};
  static inline AudioMixer* current_ = nullptr;
};

}  // namespace sr
