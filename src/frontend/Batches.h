#pragma once
// The profile's 23 badges: the first n badge objects are hidden, n being the stage number of
// the last chapter stage won ("Batches"), read once when the menu opens.
#include <array>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "progress/StoreKeys.h"

namespace sr {

class Batches : public Component {
 public:
  static constexpr int kBadges = kStageCount;
  std::array<Ref<SceneObject>, kBadges> badge;  // batches1 .. batches23 in scene files

  void Start() override;

 private:
  int batches = 0;
};

}  // namespace sr
