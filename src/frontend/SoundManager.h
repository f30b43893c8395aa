#pragma once
// The menu's volume slider: the menu's audio follows it and the race sounds read the stored
// "Sound". The slider starts from the stored volume, so opening the menu never resets it.
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class SoundManager : public Component {
 public:
  Ref<Slider> slider;
  Ref<AudioSource> audio;

  void Start() override;
  void Update();
};

}  // namespace sr
