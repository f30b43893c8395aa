#pragma once
// The four graphics quality buttons of the settings' graphics page. The level is applied at
// once and kept in a key of our own, so the next launch starts at it; the button of the level
// in use carries a mark.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class GameGraphicsQuality : public Component {
 public:
  Ref<SceneObject> Settingpanel;
  Ref<SceneObject> graphic;
  // One mark for each button, low to ultra; the one of the level in use is shown.
  std::vector<Ref<SceneObject>> marks;

  void Lowquality();
  void MediumQuality();
  void HighQuality();
  void UltraQuality();
  void Update();

 private:
  void Choose(int level);
};

}  // namespace sr
