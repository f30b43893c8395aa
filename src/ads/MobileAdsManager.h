#pragma once
// Drives the mobile ad SDK: the top banner, the interstitial and the app-wide rewarded video.
// Other components reach it through instance. It outlives scene changes, so put it on a root
// object of its own in the first scene; a second one created later removes itself.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/MobileAds.h"

namespace sr {

class MobileAdsManager : public Component {
 public:
  static inline Ref<MobileAdsManager> instance;

  MobileAdsManager();  // the ids come from the ad settings

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  void RequestFullScreenAd();
  void RequestRewardedAd();
  void RequestBannerTop();
  void RequestBannerBottom();
  void HideBanner();
  void ShowFullScreenAds();
  void ShowRewardedAd();
  // ABOUT's own interstitial: one a session at most. The manager lives for the whole run, so
  // what it has shown is the session's.
  void ShowSessionInterstitial();

  void HandleRewardBasedVideoLoaded(RewardedVideo& sender, const AdEventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(RewardedVideo& sender, const AdFailedArgs& args);
  void HandleRewardBasedVideoRewarded(RewardedVideo& sender, const AdRewardArgs& args);
  void HandleRewardBasedVideoClosed(RewardedVideo& sender, const AdEventArgs& args);

  // Waits before asking again after a failed rewarded load: doubling, from the first to the most.
  static constexpr float kFirstRetrySeconds = 10, kMostRetrySeconds = 300;

 private:
  void RequestBanner(BannerPosition position);
  void RetryRewardedAd();
  void SubscribeHandlers();

  std::string appID;
  std::string bannerID;
  std::string fullScreenAdID;
  std::string rewardedAdID;
  std::unique_ptr<Banner> bannerView;
  std::unique_ptr<Interstitial> fullScreenAd;
  RewardedVideo* rewardedAd = nullptr;
  bool sessionInterstitialShown_ = false;
  float retryWait_ = kFirstRetrySeconds;
};

}  // namespace sr
