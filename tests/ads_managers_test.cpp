// The game's ad managers over the local network: menu pacing, who pays for which video, the
// fallback to the second service, quitting, and managers across scene changes.
#include "ads/Freemoniads.h"
#include "ads/MenuAdPacing.h"
#include "ads/MobileAdsManager.h"
#include "ads/RaceVideoAd.h"
#include "ads_fixture.h"
#include "engine/store/StoreService.h"
#include "modes/GameManager.h"
#include "modes/GameManagerFly.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "progress/StoreKeys.h"
#include "temp_folder.h"

namespace sr::adstest {
namespace {

using Kind = AdNetwork::Kind;

// The rewarded unit the manager asks for is not the network's: every rewarded load fails, so
// shows fall back to the second service, which stays ready.
AdIds UnknownRewardedUnit() {
  AdIds ids = TestIds();
  ids.rewardedId = "some-other-unit";
  return ids;
}

struct AdsManagers : AdsRun {
  void Click() {
    if (auto* f = Freemoniads::instance.get()) f->AddverShow();
  }
  int Money() const { return ProgressStore::GetInt(kMoney); }
};

TEST_F(AdsManagers, SevenCountedPressesShowNothingTheEighthAsksAndTheCountSurvivesARestart) {
  testkit::TempFolder dir;
  const std::string path = dir / "progress.db";
  {
    StoreService store;
    std::string report;
    store.Open(path, report);
    store.Install();
    Network(AdMode::Watch);
    Open(0);
    Frames(2);
    for (int i = 1; i <= 7; ++i) {
      MenuAdPacing::Count();
      Frames(1);
      EXPECT_EQ(ProgressStore::GetInt(kAdsManagerCall), i);
    }
    EXPECT_EQ(net->showing(), Kind::None);
    store.Flush();
    store.Uninstall();
  }
  // A new launch: the count is where the store left it.
  StoreService store;
  std::string report;
  store.Open(path, report);
  store.Install();
  EXPECT_EQ(ProgressStore::GetInt(kAdsManagerCall), 7);
  MenuAdPacing::Count();
  EXPECT_EQ(net->showing(), Kind::Interstitial);
  EXPECT_EQ(ProgressStore::GetInt(kAdsManagerCall), 0);
  store.Uninstall();
}

TEST_F(AdsManagers, AnInterstitialNotLoadedShowsNothingAndAsksForTheNext) {
  Network(AdMode::House);
  Open(0);
  Frames(1);  // started; the first interstitial is still loading
  MobileAdsManager::instance->ShowFullScreenAds();
  EXPECT_EQ(net->showing(), Kind::None);
  EXPECT_EQ(log.Count("Full screen ad not loaded"), 1);
  Seconds(1.5f);
  MobileAdsManager::instance->ShowFullScreenAds();
  EXPECT_EQ(net->showing(), Kind::Interstitial);
  // AboutUs() in the press where the counter fires too: the second ask finds the next one loading.
  MobileAdsManager::instance->ShowFullScreenAds();
  EXPECT_EQ(log.Count("Full screen ad not loaded"), 2);
}

// ABOUT asks for its interstitial at every press, but a session sees one at most: the pressing
// again after it, even when the next one has loaded and across a trip to the map, shows nothing.
// The eighth counted press still shows its own.
TEST_F(AdsManagers, AboutShowsOneInterstitialASessionAndThePacingKeepsItsOwn) {
  Network(AdMode::House);
  Open(0);
  Seconds(1.5f);
  MenuAdPacing::Interstitial();
  EXPECT_EQ(net->showing(), Kind::Interstitial);
  Seconds(AdNetwork::kInterstitialCloseAfter + 0.1f);
  net->Close();
  Seconds(1.5f);  // the next one has loaded
  Change(1);
  Change(0);
  for (int press = 0; press < 3; ++press) {
    MenuAdPacing::Interstitial();
    Frames(1);
    EXPECT_EQ(net->showing(), Kind::None) << "press " << press;
  }
  ProgressStore::SetInt(kAdsManagerCall, MenuAdPacing::kPressesPerAd - 1);
  MenuAdPacing::Count();
  EXPECT_EQ(net->showing(), Kind::Interstitial);
}

TEST_F(AdsManagers, AFinishedMobileVideoPaysWatchVideoRewardWhateverTheSdkReports) {
  Network(AdMode::Watch).SetReportedReward({"gems", 1234});
  ProgressStore::SetInt(kMoney, 7);
  Open(0);
  Frames(2);
  ASSERT_TRUE(RewardedVideo::Shared().IsLoaded());
  MobileAdsManager::instance->ShowRewardedAd();
  Seconds(AdNetwork::kReadTime);  // a result screen's video: it lets the result be read first
  EXPECT_EQ(net->showing(), Kind::RewardedVideo);
  EXPECT_EQ(net->shownReward(), "50 money") << "it says what the game pays for it";
  Seconds(AdNetwork::kVideoLength + 0.5f);
  EXPECT_EQ(Money(), 57);
  EXPECT_EQ(log.Count("You have been rewarded with  1234 gems"), 1);
  EXPECT_EQ(log.Count("Rewarded video has closed"), 1);
  Frames(1);
  EXPECT_TRUE(RewardedVideo::Shared().IsLoaded()) << "a close asks for the next video";
}

// Each case a run of its own: the managers outlive scenes, so a second case in one runtime would
// meet the first case's managers.
struct ServiceCase {
  AdMode mode;
  int paid;
  const char* line;
};
struct AdsFallbackInTheMenu : AdsManagers, ::testing::WithParamInterface<ServiceCase> {};

TEST_P(AdsFallbackInTheMenu, WithNoMobileVideoOnlyAFinishedRewardedPlacementPays) {
  const ServiceCase c = GetParam();
  Network(c.mode, UnknownRewardedUnit());
  Open(0);
  Frames(2);
  ASSERT_FALSE(RewardedVideo::Shared().IsLoaded());
  MobileAdsManager::instance->ShowRewardedAd();
  Seconds(AdNetwork::kVideoLength + 1);
  EXPECT_EQ(Money(), c.paid);
  EXPECT_EQ(log.Count(c.line), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdsFallbackInTheMenu,
                         ::testing::Values(ServiceCase{AdMode::Watch, 50, "Finished"},
                                           ServiceCase{AdMode::Skip, 0, "player did not fully  watch the add"},
                                           ServiceCase{AdMode::Off, 0, "insert the adversitement"}),
                         [](const auto& info) { return std::string(AdModeName(info.param.mode)); });

TEST_F(AdsManagers, InARaceSceneTheFallbackVideoPaysNothing) {
  Network(AdMode::Watch, UnknownRewardedUnit());
  Open(0);
  Frames(2);
  Change(1);
  ASSERT_TRUE(MobileAdsManager::instance) << "the managers came along";
  RaceVideoAd::RequestRewarded();
  Seconds(AdNetwork::kReadTime);
  EXPECT_EQ(net->showing(), Kind::ServiceVideo);
  EXPECT_FALSE(net->shownPays()) << "the default placement";
  EXPECT_EQ(net->shownReward(), "") << "and it says so";
  Seconds(AdNetwork::kVideoLength + 1);
  EXPECT_EQ(net->showing(), Kind::None);
  EXPECT_EQ(Money(), 0);
}

TEST_F(AdsManagers, AFailedRewardedLoadIsRetriedLaterWaitingLongerEachTime) {
  Network(AdMode::Watch);
  Frames(1);  // the second service has its video
  net->SetMode(AdMode::Fail);
  Open(0);
  Frames(2);
  const std::string failed = "Failed to load rewarded video ad : No fill";
  EXPECT_EQ(log.Count(failed), 1);
  // Asked again 10 s after the failure, then 20 s after the next one.
  Seconds(9.5);
  EXPECT_EQ(log.Count(failed), 1);
  Seconds(1);
  EXPECT_EQ(log.Count(failed), 2);
  Seconds(19);
  EXPECT_EQ(log.Count(failed), 2);
  Seconds(1.5);
  EXPECT_EQ(log.Count(failed), 3);
  // Meanwhile a show falls back to the second service.
  net->SetMode(AdMode::Watch);
  MobileAdsManager::instance->ShowRewardedAd();
  EXPECT_EQ(net->showing(), Kind::ServiceVideo);
  EXPECT_EQ(log.Count("Rewarded video ad not loaded"), 1);
  Seconds(AdNetwork::kVideoLength + 1);
  // The fill is back: the next try, 40 s after the last failure, loads the video.
  EXPECT_FALSE(RewardedVideo::Shared().IsLoaded());
  Seconds(40);
  EXPECT_TRUE(RewardedVideo::Shared().IsLoaded());
  MobileAdsManager::instance->ShowRewardedAd();
  Seconds(AdNetwork::kReadTime);
  EXPECT_EQ(net->showing(), Kind::RewardedVideo);
}

TEST_F(AdsManagers, ARewardedLoadThatKeepsFailingIsAskedAtMostEveryFiveMinutes) {
  Network(AdMode::Fail);
  Open(0);
  Frames(2);
  Seconds(10 + 20 + 40 + 80 + 160 + 1);
  EXPECT_EQ(log.Count("Failed to load rewarded video ad : No fill"), 6);
  Seconds(299);
  EXPECT_EQ(log.Count("Failed to load rewarded video ad : No fill"), 6);
  Seconds(2);
  EXPECT_EQ(log.Count("Failed to load rewarded video ad : No fill"), 7);
}

TEST_F(AdsManagers, TwoManagersOverARunPayOneFinishedVideoOnce) {
  Network(AdMode::Watch);
  Open(0);
  Frames(2);
  Scenes::Destroy(&MobileAdsManager::instance->object());
  Frames(1);
  Change(0);
  ASSERT_TRUE(MobileAdsManager::instance);
  EXPECT_EQ(RewardedVideo::Shared().OnAdRewarded.subscriberCount(), 2u) << "both managers subscribed";
  MobileAdsManager::instance->ShowRewardedAd();
  Seconds(AdNetwork::kReadTime + AdNetwork::kVideoLength + 1);
  EXPECT_EQ(Money(), 50);
  EXPECT_EQ(log.Count("its working for freecash"), 1);
}

TEST_F(AdsManagers, ManagersOutliveSceneChangesAndTheMenuDoesNotPileThemUp) {
  Network(AdMode::Watch);
  Open(0);
  Frames(2);
  MobileAdsManager* first = MobileAdsManager::instance.get();
  Change(1);
  Change(0);
  EXPECT_EQ(MobileAdsManager::instance.get(), first);
  EXPECT_EQ(Scenes::FindComponents<MobileAdsManager>().size(), 1u);
  ASSERT_EQ(Scenes::FindComponents<Freemoniads>().size(), 1u);
  EXPECT_EQ(Freemoniads::instance.get(), Scenes::FindComponents<Freemoniads>()[0]);
  EXPECT_GE(net->BannerCreative(BannerPosition::Top), 0) << "the top banner stays on screen";
  // The menu's button reaches the Freemoniads in charge, and a finished video pays once.
  Click();
  Seconds(AdNetwork::kVideoLength + 1);
  EXPECT_EQ(Money(), 50);
}

TEST_F(AdsManagers, QuittingStoresNextZero) {
  Network(AdMode::Off);
  ProgressStore::SetInt(kNext, 1);
  Open(0);
  Frames(1);
  rt.NotifyApplicationQuit();
  EXPECT_EQ(ProgressStore::GetInt(kNext), 0);
}

struct AdsRaceHook : AdsManagers, ::testing::WithParamInterface<ServiceCase> {
  SceneObject* Object(const char* name) { return rt.activeScene()->AddRoot(std::make_unique<SceneObject>(name)); }
};

// The rival and checkpoint controllers' own videos log each result and never pay.
TEST_P(AdsRaceHook, ARaceControllersVideoNeverPays) {
  const ServiceCase c = GetParam();
  Network(c.mode);
  Open(0);  // even in the main menu
  Frames(2);
  // The rival race shows its video as its fail panel settles, 2 s after a loss.
  Object("RivalRace")->AddComponent<GameManager>()->LossTheGame();
  Seconds(2 + AdNetwork::kReadTime + AdNetwork::kVideoLength + 1);
  EXPECT_EQ(Money(), 0);
  if (c.line) {
    EXPECT_EQ(log.Count(c.line), 1);
  }
  EXPECT_EQ(net->showing(), Kind::None);
  // The checkpoint race's video button.
  Object("CheckpointRace")->AddComponent<GameManagerFly>()->AddverShow();
  Seconds(AdNetwork::kReadTime + AdNetwork::kVideoLength + 1);
  EXPECT_EQ(Money(), 0);
  if (c.line) {
    EXPECT_EQ(log.Count(c.line), 2);
  }
  EXPECT_EQ(net->showing(), Kind::None);
}

INSTANTIATE_TEST_SUITE_P(Modes, AdsRaceHook,
                         ::testing::Values(ServiceCase{AdMode::Watch, 0, "the video finished"},
                                           ServiceCase{AdMode::Skip, 0, "player did not fully  watch the add"},
                                           ServiceCase{AdMode::Off, 0, nullptr}),
                         [](const auto& info) { return std::string(AdModeName(info.param.mode)); });

}  // namespace
}  // namespace sr::adstest
