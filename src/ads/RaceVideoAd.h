#pragma once
// The race controllers' ad hooks. The rival race and the checkpoint race's own AddverShow():
//   void GameManager::AddverShow() { RaceVideoAd::ShowPlacement(*this, &GameManager::HandleAdResult); }
//   void GameManager::HandleAdResult(ShowResult r) { RaceVideoAd::LogResult(r); }
// The checkpoint race's rewarded-ad requests: RaceVideoAd::RequestRewarded().
#include "platform/Ref.h"
#include "platform/VideoAds.h"

namespace sr {

class RaceVideoAd {
 public:
  static constexpr const char* kPlacement = "rewardedVideo";

  // The second service's "rewardedVideo" placement when it is ready, with handler as the
  // result callback (skipped when owner is gone by then); nothing at all when not ready.
  template <class T>
  static void ShowPlacement(T& owner, void (T::*handler)(ShowResult)) {
    if (!VideoAds::IsReady()) return;
    Ref<T> self(&owner);
    ShowOptions options;
    options.resultCallback = [self, handler](ShowResult r) {
      if (T* o = self.get()) (o->*handler)(r);
    };
    VideoAds::Show(kPlacement, options);
  }
  // The log line of each result; a race never pays for an ad.
  static void LogResult(ShowResult result);
  // The mobile rewarded video when loaded, else the second service's fallback (which pays
  // nothing outside the main menu); a loaded video that finishes pays watchVideoReward.
  static void RequestRewarded();
};

}  // namespace sr
