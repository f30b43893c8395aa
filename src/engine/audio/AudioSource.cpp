/*
 * Keeps a source's playing state by the clock and passes starts and stops to the mixer when there
 * is one. Whether a sound is still playing follows from its start time, clip length and pitch, so
 * the answer is the same with no audio device. Enabling may start the sound; disabling or
 * destroying stops it.
 */
#include "platform/Audio.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "platform/ComponentRegistry.h"
#include "platform/Time.h"

namespace sr {

void AudioSource::Play() {
  playing_ = true;
  // Unscaled time, as the sound itself does not slow down with the game's time scale.
  startedAt_ = Time::unscaledTime();
  if (AudioMixer* m = AudioMixer::Current()) m->Play(*this);
}

void AudioSource::Stop() {
  playing_ = false;
  if (AudioMixer* m = AudioMixer::Current()) m->Stop(handle());
}

float AudioSource::clipLength() const { return ClipLibrary::Length(clip); }

// The flag stays set after a single shot runs out; the clock decides. A 0.22 s beep at pitch 2
// counts as playing for 0.11 s. An unknown clip has length 0 and never counts, looping or not.
bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return clipLength() > 0;
  // The same floor as the mixer's, so both agree on how long a slow sound lasts.
  float rate = pitch > 0.05f ? pitch : 0.05f;
  return Time::unscaledTime() - startedAt_ < clipLength() / rate;
}

void AudioSource::OnEnable() {
  // Runs at every enable, so switching an object off and on starts its sound again from the
  // beginning.
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

SR_REGISTER_COMPONENT(AudioSource) {
  r.Field("clip", &AudioSource::clip);
  r.Field("playOnAwake", &AudioSource::playOnAwake);
  r.Field("loop", &AudioSource::loop);
  r.Field("volume", &AudioSource::volume);
  r.Field("pitch", &AudioSource::pitch);
  r.Method("Play", &AudioSource::Play);
  r.Method("Stop", &AudioSource::Stop);
}

}  // namespace sr
