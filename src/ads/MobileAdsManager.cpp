#include "ads/MobileAdsManager.h"

#include <algorithm>

#include "ads/Freemoniads.h"
#include "platform/AdSettings.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"

namespace sr {

MobileAdsManager::MobileAdsManager()
    : appID(AdSettings::ids().appId),
      bannerID(AdSettings::ids().bannerId),
      fullScreenAdID(AdSettings::ids().interstitialId),
      rewardedAdID(AdSettings::ids().rewardedId) {}

void MobileAdsManager::Awake() {
  if (instance && instance.get() != this) {
    // The newcomer leaves before touching instance, so callers keep the manager whose ads are
    // already requested.
    Scenes::Destroy(&object());
    return;
  }
  instance = this;
  if (object().parent()) Log::Write("MobileAdsManager is not on a root object: it goes with its scene");
  else Scenes::KeepOnSceneChange(&object());
}

void MobileAdsManager::Start() {
  MobileAdSdk::Initialize(appID);
  RequestFullScreenAd();
  // Must be set before the next two calls: RequestRewardedAd does nothing while it is null, and
  // SubscribeHandlers uses it unchecked.
  rewardedAd = &RewardedVideo::Shared();
  RequestRewardedAd();
  SubscribeHandlers();
  RequestBannerTop();
}

void MobileAdsManager::SubscribeHandlers() {
  // Never unsubscribed. Only the manager callers use acts, so a video pays once however many
  // managers have subscribed over the run, and a removed one is never called into.
  Ref<MobileAdsManager> self(this);
  // The test runs at each event, not at subscription. If A subscribed first and B is instance now,
  // A's handlers get null and only B's act.
  auto acting = [self]() -> MobileAdsManager* {
    MobileAdsManager* m = self.get();
    return m && m == instance.get() ? m : nullptr;
  };
  rewardedAd->OnAdLoaded.Subscribe([acting](RewardedVideo& s, const AdEventArgs& a) {
    if (auto* m = acting()) m->HandleRewardBasedVideoLoaded(s, a);
  });
  rewardedAd->OnAdFailedToLoad.Subscribe([acting](RewardedVideo& s, const AdFailedArgs& a) {
    if (auto* m = acting()) m->HandleRewardBasedVideoFailedToLoad(s, a);
  });
  rewardedAd->OnAdRewarded.Subscribe([acting](RewardedVideo& s, const AdRewardArgs& a) {
    if (auto* m = acting()) m->HandleRewardBasedVideoRewarded(s, a);
  });
  rewardedAd->OnAdClosed.Subscribe([acting](RewardedVideo& s, const AdEventArgs& a) {
    if (auto* m = acting()) m->HandleRewardBasedVideoClosed(s, a);
  });
}

void MobileAdsManager::OnApplicationQuit() {
  // The next launch opens on the plain menu.
  ProgressStore::SetInt(kNext, 0);
}

void MobileAdsManager::RequestFullScreenAd() {
  // Each request builds a new Interstitial and drops the one held before, so a Show has to come
  // before this call.
  fullScreenAd = std::make_unique<Interstitial>(fullScreenAdID);
  fullScreenAd->LoadAd(AdRequest{});
}

// Unlike the interstitial, the shared video object is kept and only told to load again.
void MobileAdsManager::RequestRewardedAd() {
  if (rewardedAd) rewardedAd->LoadAd(AdRequest{}, rewardedAdID);
}

void MobileAdsManager::RequestBanner(BannerPosition position) {
  // The banner on screen stays: only the one held here is destroyed by HideBanner.
  bannerView = std::make_unique<Banner>(bannerID, BannerSize::Standard(), position);
  bannerView->LoadAd(AdRequest{});
  bannerView->Show();
}

void MobileAdsManager::RequestBannerTop() { RequestBanner(BannerPosition::Top); }
void MobileAdsManager::RequestBannerBottom() { RequestBanner(BannerPosition::Bottom); }

void MobileAdsManager::HideBanner() {
  if (bannerView) bannerView->Destroy();
}

// Both paths end up with a new request: after a show for the next ad, and otherwise in place of
// the one that was not ready.
void MobileAdsManager::ShowFullScreenAds() {
  if (fullScreenAd && fullScreenAd->IsLoaded()) {
    fullScreenAd->Show();
    RequestFullScreenAd();
    return;
  }
  RequestFullScreenAd();
  Log::Write("Full screen ad not loaded");
}

void MobileAdsManager::ShowSessionInterstitial() {
  if (sessionInterstitialShown_) return;
  sessionInterstitialShown_ = fullScreenAd && fullScreenAd->IsLoaded();
  ShowFullScreenAds();
}

void MobileAdsManager::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->IsLoaded()) {
    // Played out it pays watchVideoReward (Freemoniads::Reward), whatever the SDK reports.
    const Freemoniads* f = Freemoniads::instance.get();
    rewardedAd->Show(f ? std::to_string(f->watchVideoReward) + " money" : "");
    return;
  }
  Log::Write("Rewarded video ad not loaded");
  if (Freemoniads* f = Freemoniads::instance.get()) f->AddverShow();
}

void MobileAdsManager::HandleRewardBasedVideoLoaded(RewardedVideo&, const AdEventArgs&) {
  Log::Write("Rewarded Video ad loaded successfully");
  retryWait_ = kFirstRetrySeconds;
}

// One missing fill must not lose the video for the whole run: ask again later, waiting longer
// each time it fails so a network with nothing to give is not asked every frame. Meanwhile the
// shows fall back to the second service.
void MobileAdsManager::HandleRewardBasedVideoFailedToLoad(RewardedVideo&, const AdFailedArgs& args) {
  Log::Write("Failed to load rewarded video ad : " + args.message);
  CancelInvoke("RetryRewardedAd");
  Invoke("RetryRewardedAd", &MobileAdsManager::RetryRewardedAd, retryWait_);
  retryWait_ = std::min(2 * retryWait_, kMostRetrySeconds);
}

void MobileAdsManager::RetryRewardedAd() {
  if (rewardedAd && !rewardedAd->IsLoaded()) RequestRewardedAd();
}

void MobileAdsManager::HandleRewardBasedVideoRewarded(RewardedVideo&, const AdRewardArgs& args) {
  Log::Write("You have been rewarded with  " + Log::FormatFloat(static_cast<float>(args.amount)) + " " + args.type);
  // The SDK's amount is only logged. The balance grows by watchVideoReward, so a reported 10 still
  // pays 50 with the default setting.
  if (Freemoniads* f = Freemoniads::instance.get()) f->Reward();
  else Log::Write("no Freemoniads to pay the reward");
}

void MobileAdsManager::HandleRewardBasedVideoClosed(RewardedVideo&, const AdEventArgs&) {
  Log::Write("Rewarded video has closed");
  // Loads the next video whether or not this one earned a reward.
  RequestRewardedAd();
}

SR_REGISTER_COMPONENT(MobileAdsManager) {
  r.Method("RequestFullScreenAd", &MobileAdsManager::RequestFullScreenAd);
  r.Method("RequestRewardedAd", &MobileAdsManager::RequestRewardedAd);
  r.Method("RequestBannerTop", &MobileAdsManager::RequestBannerTop);
  r.Method("RequestBannerBottom", &MobileAdsManager::RequestBannerBottom);
  r.Method("HideBanner", &MobileAdsManager::HideBanner);
  r.Method("ShowFullScreenAds", &MobileAdsManager::ShowFullScreenAds);
  r.Method("ShowRewardedAd", &MobileAdsManager::ShowRewardedAd);
}

}  // namespace sr
