#include "frontend/SoundManager.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

void SoundManager::Start() {
  // A stored 0 is a player who muted the game, not a fresh install.
  if (Slider* s = slider.get(); s && ProgressStore::HasFloat(kSound)) s->SetValue(ProgressStore::GetFloat(kSound));
}

void SoundManager::Update() {
  Slider* s = slider.get();
  if (!s) return;
  float volume = Clamp01(s->value);
  if (AudioSource* a = audio.get()) {
    a->SetVolume(s->value);
    volume = a->volume;
  }
  s->SetValue(volume);
  ProgressStore::SetFloat(kSound, volume);
}

SR_REGISTER_COMPONENT(SoundManager) {
  r.Field("slider", &SoundManager::slider);
  r.Field("audio", &SoundManager::audio);
}

}  // namespace sr
