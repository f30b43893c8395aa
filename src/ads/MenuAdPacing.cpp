#include "ads/MenuAdPacing.h"

#include "ads/MobileAdsManager.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

void MenuAdPacing::Count() {
  const int c = ProgressStore::GetInt(kAdsManagerCall) + 1;
  if (c < kPressesPerAd) {
    ProgressStore::SetInt(kAdsManagerCall, c);
    return;
  }
  if (MobileAdsManager* m = MobileAdsManager::instance.get()) m->ShowFullScreenAds();
  else Log::Write("no MobileAdsManager: no interstitial");
  ProgressStore::SetInt(kAdsManagerCall, 0);
}

void MenuAdPacing::Interstitial() {
  if (MobileAdsManager* m = MobileAdsManager::instance.get()) m->ShowSessionInterstitial();
  else Log::Write("no MobileAdsManager: no interstitial");
}

}  // namespace sr
