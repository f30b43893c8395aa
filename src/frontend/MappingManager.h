#pragma once
// How far the player has come on an environment's stage panel: the covers over locked stages,
// the marker of the newest stage and the strip's scroll, kept per environment in the store.
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class MappingManager : public Component {
 public:
  int stageunlockEnv1s = 0;
  int previousstageEnv1s = 0;
  // Entry j of an environment stands for its stage j + 2: its first stage is always open.
  std::vector<Ref<SceneObject>> stageunlockEnv1, stageunlockEnv2, stageunlockEnv3, stageunlockEnv4, stageunlockEnv5;
  std::vector<Ref<Image>> stageEnv1, stageEnv2, stageEnv3, stageEnv4, stageEnv5;
  Color selectcolor{1.0f, 0.8f, 0.15f, 1};
  Ref<RectTransform> canvasposition;
  int numbergoes = 0;

  void Start() override;

  void UnlockingThestage();
  void StageUnlocked(int stageunlock);
  void StagePreview(int previousstage);

 private:
  std::vector<Ref<SceneObject>>* Covers();
  std::vector<Ref<Image>>* Markers();
  // Hides covers 0 .. n - 2 and tints marker n - 2; the marker, or null when there is none.
  Image* Uncover(int n);

  int campny = 0;
};

}  // namespace sr
