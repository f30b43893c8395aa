#pragma once
// A sound player on a scene object. Clips are named ("engine", "countdown", "beep", "go",
// "blast", "win", "music", "boost", "click") and synthesised by the engine at start-up.
// Enabling the component (or activating its object) starts it when playOnAwake is set, which
// is how the race's countdown and music sources are switched on.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

class AudioSource : public Component {
 public:
  std::string clip;
  bool playOnAwake = true;
  bool loop = false;
  float volume = 1;  // 0..1; SetVolume keeps it in range, the mixer clamps a raw write
  float pitch = 1;   // playback rate; the engine hum follows the car's speed through it

  void Play();
  void Stop();
  bool isPlaying() const;
  void SetVolume(float v) { volume = Clamp01(v); }
  // Length of the clip in seconds at pitch 1; 0 for an unknown name.
  float clipLength() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;  // unscaled seconds: sounds keep playing through a pause
};

}  // namespace sr
