#pragma once
// Drives the second ad service and pays the reward for a finished rewarded video of either
// service. The last one created is instance; it outlives scene changes (on a root object of
// its own), and a newer one removes the one carried over.
#include "platform/Component.h"
#include "platform/VideoAds.h"

namespace sr {

class Freemoniads : public Component {
 public:
  static inline Ref<Freemoniads> instance;
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  int watchVideoReward = 50;

  void Awake() override;

  void AddverShow();
  void HandleAdResult(ShowResult result);
  void Reward();
};

}  // namespace sr
