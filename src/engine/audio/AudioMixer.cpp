/*
 * Turns playing sources into voices and sums them into the stereo float stream that SDL asks for.
 * Play, Stop and EndFrame change the voice list under the device lock, which keeps the callback
 * from running, and Mix walks the same list on the callback thread. Open must succeed before
 * sources can reach the mixer through Current, and Close withdraws it again. Voices hold plain
 * pointers into the clip library, so the library has to outlive them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Audio.h"
#include "platform/SceneObject.h"

namespace sr {
namespace {

// Holds the device lock for a scope, when there is a device.
class DeviceLock {
 public:
  // Device 0 means not open: there is no callback to hold off, so the lock is skipped.
  explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) {
    if (d_) SDL_LockAudioDevice(d_);
  }
  ~DeviceLock() {
    if (d_) SDL_UnlockAudioDevice(d_);
  }

 private:
  SDL_AudioDeviceID d_;
};

}  // namespace

AudioMixer::~AudioMixer() { Close(); }

bool AudioMixer::Open(std::string& error) {
  // Audio may already have been started elsewhere. Only a subsystem started here is marked as
  // owned, and only then does Close shut it down.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    ownsSubsystem_ = true;
  }
  ClipLibrary::Get();  // synthesise before the first sound is asked for
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  // Only the sample rate may differ from the request. SDL converts everything else, so Mix can
  // rely on stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    error = std::string("no audio device: ") + SDL_GetError();
    return false;
  }
  deviceRate_ = have.freq;
  current_ = this;
  // SDL opens devices paused, so the callback first runs after the rate it divides by has been
  // stored.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// Can be called twice or without an Open, since each step checks or resets its own state. Closing
// the device ends the callback, which is why the voices can then be cleared without a lock.
void AudioMixer::Close() {
  if (current_ == this) current_ = nullptr;
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  voices_.clear();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
}

void AudioMixer::Play(const AudioSource& source) {
  // Looked up before locking, because the first use of the library synthesises every clip and
  // would hold up the callback.
  const AudioClip* clip = ClipLibrary::Get().Find(source.clip);
  DeviceLock lock(device_);
  // A source has at most one voice, so playing again restarts it. This comes before the clip
  // check: an unknown clip name also silences what the source was playing.
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source.handle(); });
  if (!clip) return;
  Voice v;
  v.source = source.handle();
  v.clip = clip;
  v.volume = Clamp01(source.volume);
  // The floor keeps the step through the samples above zero, so a voice that does not loop reaches
  // its end.
  v.pitch = std::max(0.05f, source.pitch);
  v.loop = source.loop;
  voices_.push_back(v);
}

void AudioMixer::Stop(HandleId source) {
  DeviceLock lock(device_);
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void AudioMixer::EndFrame() {
  DeviceLock lock(device_);
  std::erase_if(voices_, [](Voice& v) {
    // Voices keep a handle, not a pointer, so a source that has been destroyed resolves to null
    // and its voice is dropped.
    auto* s = dynamic_cast<AudioSource*>(HandleTable::Resolve(v.source));
    if (v.done || !s || !s->isActiveAndEnabled() || !s->isPlaying()) return true;
    v.volume = Clamp01(s->volume);
    v.pitch = std::max(0.05f, s->pitch);
    v.loop = s->loop;
    return false;
  });
}

void AudioMixer::Callback(void* user, Uint8* stream, int len) {
  // SDL counts bytes and a stereo float frame takes 8 of them: 8192 bytes are 1024 frames.
  static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void AudioMixer::Mix(float* out, int frames) {
  // SDL does not clear the buffer, and the voices below add to it.
  std::memset(out, 0, sizeof(float) * 2 * frames);
  for (Voice& v : voices_) {
    if (v.done || !v.clip || v.clip->samples.empty()) continue;
    const AudioClip& s = *v.clip;
    double n = static_cast<double>(s.samples.size());
    // Clip samples to advance per output frame. A 44100 Hz clip at pitch 2 on a 48000 Hz device
    // moves 1.8375 samples each frame.
    double step = v.pitch * v.clip->rate / static_cast<double>(deviceRate_);
    for (int i = 0; i < frames; ++i) {
      if (v.position >= n) {
        if (!v.loop) {
          v.done = true;
          break;
        }
        // Keeps the fraction past the end, so the loop stays in phase: position 44100.5 in a clip
        // of 44100 samples becomes 0.5.
        v.position = std::fmod(v.position, n);
      }
      size_t k = static_cast<size_t>(v.position);
      float frac = static_cast<float>(v.position - k);
      // Interpolates between neighbours. At the last sample a loop blends towards sample 0, while
      // a single shot repeats the last one and never reads past the end.
      float a = s.Sample(k), b = s.Sample(k + 1 < s.samples.size() ? k + 1 : (v.loop ? 0 : k));
      float x = (a + (b - a) * frac) * v.volume;
      out[2 * i] += x;
      out[2 * i + 1] += x;
      v.position += step;
    }
  }
  // A soft knee above the limit keeps several loud sounds from clipping harshly.
  const float gain = 0.8f * duck();
  for (int i = 0; i < 2 * frames; ++i) {
    float x = out[i] * gain;
    // Below 0.7 the signal passes unchanged; above it the excess is squeezed into the remaining
    // 0.3. An input of 1.0 gives 0.7 + 0.3 * tanh(1), about 0.93, and no input goes beyond 1.
    out[i] = std::fabs(x) < 0.7f ? x : std::copysign(0.7f + 0.3f * std::tanh((std::fabs(x) - 0.7f) / 0.3f), x);
  }
}

}  // namespace sr
