#pragma once
// The four graphics quality buttons of the settings' graphics page. The level is applied at
// once and not stored: each launch starts at the build's default.
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class GameGraphicsQuality : public Component {
 public:
  Ref<SceneObject> Settingpanel;
  Ref<SceneObject> graphic;

  void Lowquality();
  void MediumQuality();
  void HighQuality();
  void UltraQuality();

 private:
  void Choose(int level);
};

}  // namespace sr
