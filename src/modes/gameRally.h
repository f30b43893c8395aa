#pragma once
// Rally stage layout of the chapter scenes: when the scene starts it brings the chosen stage's
// start point, trigger set and prop groups to life. Everything else of the stages stays inactive.
#include <array>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "progress/StoreKeys.h"

namespace sr {

class gameRally : public Component {
 public:
  static constexpr int kStages = kStageCount;

  std::array<Ref<SceneObject>, kStages> point{};         // point1 .. point23
  std::array<Ref<SceneObject>, kStages> triggerlevel{};  // triggerlevel1 .. triggerlevel23
  std::array<Ref<SceneObject>, kStages> levelacids{};    // levelacids1 .. levelacids23
  int spawnpointok = 0;

  void Start() override;

 private:
  void ActivateStage(int n);
  void ActivateProps(int n);
};

}  // namespace sr
