#include "ads/Freemoniads.h"

#include <limits>
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"
#include "shared/Toast.h"

namespace sr {

void Freemoniads::Awake() {
  if (Freemoniads* old = instance.get(); old && old != this) Scenes::Destroy(&old->object());
  instance = this;
  if (!object().parent()) Scenes::KeepOnSceneChange(&object());
}

void Freemoniads::AddverShow() {
  if (!VideoAds::IsReady()) {
    Log::Write("insert the adversitement");
    return;
  }
  if (Scenes::activeIndex() != 0) {
    VideoAds::Show();  // outside the main menu nothing is paid for it
    return;
  }
  // The result reaches the component that asked, or, if that one has gone, the one in charge.
  Ref<Freemoniads> self(this);
  ShowOptions options;
  // In the menu this is the FREE MONEY offer: the player's own request, for this reward.
  options.asked = true;
  options.reward = std::to_string(watchVideoReward) + " money";
  options.resultCallback = [self](ShowResult result) {
    Freemoniads* f = self ? self.get() : instance.get();
    if (f) f->HandleAdResult(result);
  };
  VideoAds::Show(kRewardedPlacement, options);
}

void Freemoniads::HandleAdResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      Log::Write("player failed to launch the advertisement");
      break;
    case ShowResult::Skipped:
      Log::Write("player did not fully  watch the add");
      break;
    case ShowResult::Finished:
      Reward();
      Log::Write("Finished");
      break;
  }
}

void Freemoniads::Reward() {
  const int m = ProgressStore::GetInt(kMoney);
  Log::Write("its working for freecash");
  // A balance that wrapped past the top would read as a debt.
  const long long sum = static_cast<long long>(m) + watchVideoReward;
  ProgressStore::SetInt(kMoney, sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                      : static_cast<int>(sum));
  Toast::Say("+" + std::to_string(watchVideoReward) + " money for the video");
}

SR_REGISTER_COMPONENT(Freemoniads) {
  r.Field("watchVideoReward", &Freemoniads::watchVideoReward);
  r.Method("AddverShow", &Freemoniads::AddverShow);
  r.Method("Reward", &Freemoniads::Reward);
}

}  // namespace sr
