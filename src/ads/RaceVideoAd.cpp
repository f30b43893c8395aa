/*
 * Logs how a race's video ended and passes rewarded-video requests on to the current
 * MobileAdsManager.
 */
#include "ads/RaceVideoAd.h"

#include "ads/MobileAdsManager.h"
#include "platform/Log.h"

namespace sr {

void RaceVideoAd::LogResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      Log::Write("player failed to launch the advertisement");
      break;
    case ShowResult::Skipped:
      Log::Write("player did not fully  watch the add");
      break;
    case ShowResult::Finished:
      Log::Write("the video finished");
      break;
  }
}

// Nothing comes back to the race: any payment is made through the manager's handlers or
// Freemoniads.
void RaceVideoAd::RequestRewarded() {
  if (MobileAdsManager* m = MobileAdsManager::instance.get()) m->ShowRewardedAd();
  else Log::Write("no MobileAdsManager: no rewarded video");
}

}  // namespace sr
