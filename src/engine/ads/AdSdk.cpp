// The platform's two ad services over the local ad network that is current; with none, every
// ad stays unloaded and every show does nothing.
#include "engine/ads/AdNetwork.h"
#include "platform/MobileAds.h"
#include "platform/VideoAds.h"

namespace sr {

namespace {
// Looked up afresh on each call, so a call reaches whichever network is current at that moment and
// does nothing when there is none.
AdNetwork* Net() { return AdNetwork::Current(); }
}  // namespace

void MobileAdSdk::Initialize(const std::string& appId) {
  if (AdNetwork* n = Net()) n->InitializeSdk(appId);
}

// The id is taken once, here, and is 0 when no network is current. Later calls name the ad to the
// network by this id alone.
Interstitial::Interstitial(const std::string& unitId) : id_(Net() ? Net()->CreateInterstitial(unitId) : 0) {}
Interstitial::~Interstitial() {
  if (AdNetwork* n = Net()) n->ReleaseInterstitial(id_);
}
void Interstitial::LoadAd(const AdRequest&) {
  if (AdNetwork* n = Net()) n->LoadInterstitial(id_);
}
bool Interstitial::IsLoaded() const { return Net() && Net()->InterstitialLoaded(id_); }
void Interstitial::Show() {
  if (AdNetwork* n = Net()) n->ShowInterstitial(id_);
}

// As with an interstitial, id 0 marks a banner made while no network was current.
Banner::Banner(const std::string& unitId, BannerSize size, BannerPosition position)
    : id_(Net() ? Net()->CreateBanner(unitId, size, position) : 0) {}
Banner::~Banner() = default;  // a banner stays on screen until it is destroyed
void Banner::LoadAd(const AdRequest&) {
  if (AdNetwork* n = Net()) n->LoadBanner(id_);
}
void Banner::Show() {
  if (AdNetwork* n = Net()) n->SetBannerShown(id_, true);
}
void Banner::Hide() {
  if (AdNetwork* n = Net()) n->SetBannerShown(id_, false);
}
void Banner::Destroy() {
  if (AdNetwork* n = Net()) n->DestroyBanner(id_);
}

RewardedVideo& RewardedVideo::Shared() {
  static RewardedVideo idle;  // no network: an object whose events never fire
  AdNetwork* n = Net();
  return n ? n->rewardedVideo() : idle;
}
void RewardedVideo::LoadAd(const AdRequest&, const std::string& unitId) {
  if (AdNetwork* n = Net(); n && this == &n->rewardedVideo()) n->LoadRewarded(unitId);
}
bool RewardedVideo::IsLoaded() const {
  AdNetwork* n = Net();
  return n && this == &n->rewardedVideo() && n->RewardedLoaded();
}
void RewardedVideo::Show(const std::string& reward) {
  if (AdNetwork* n = Net(); n && this == &n->rewardedVideo()) n->ShowRewarded(reward);
}

bool VideoAds::IsReady() { return Net() && Net()->ServiceReady(); }
void VideoAds::Show() {
  if (AdNetwork* n = Net()) n->ShowService(kDefaultPlacement, {});  // pays nothing, asked by nobody
}
void VideoAds::Show(const std::string& placementId, const ShowOptions& options) {
  if (AdNetwork* n = Net()) n->ShowService(placementId, options);
  else if (options.resultCallback) options.resultCallback(ShowResult::Failed);
}

}  // namespace sr
