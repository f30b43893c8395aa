#pragma once
// The loading screen: loads a scene in the background while the current one keeps running,
// showing one of four pictures, a bar and a percentage. Other components reach it through the
// registered instance, loadingpage.
#include <string>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class LoadingPage : public Component {
 public:
  // The first page created in a scene; a page of a replaced scene reads as none.
  static inline Ref<LoadingPage> loadingpage;

  Ref<SceneObject> loadingscreen;
  Ref<SceneObject> loadingscreen1;
  Ref<SceneObject> loadingscreen2;
  Ref<SceneObject> loadingscreen3;
  Ref<SceneObject> loadingscreen4;
  Ref<Slider> slider;
  Ref<TextLabel> progressText;

  void Awake() override;
  void Loadlevel(int sceneIndex);

  // The bar's value for a load progress: the scene's data is in at 0.9, so that is full.
  static float BarFraction(float progress);
  // "0%" .. "100%", truncated toward zero.
  static std::string PercentText(float fraction);

 private:
  TimedSequence LoadAsynchronously(int sceneIndex);
  void ShowPicture(int number);
};

}  // namespace sr
