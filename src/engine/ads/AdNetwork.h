#pragma once
// The local ad network behind both ad services: house ads that ship with the game, with the
// services' real life cycle. Loads are requests that finish later (or never, or fail); shown
// ads cover the screen, take all input, turn the game's sound down and hold game time still
// until they close. Events reach the game on the main thread, from Step. One network serves
// at a time (Current); without one, nothing ever loads.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/ads/AdMode.h"
#include "engine/ads/AdOverlay.h"
#include "engine/runtime/Subsystem.h"
#include "platform/AdSettings.h"
#include "platform/MobileAds.h"
#include "platform/VideoAds.h"

namespace sr {

class AdNetwork : public Subsystem {
 public:
  static constexpr float kInterstitialCloseAfter = 2;  // seconds before its close control shows
  static constexpr float kUnaskedCloseAfter = 5;       // a video nobody asked for: seconds before it closes
  static constexpr float kReadTime = 4;                // ... and how long it waits for the screen under it
  static constexpr float kVideoLength = 15;
  static constexpr float kSkipAfter = 1;                // skip mode closes videos here
  static constexpr float kDuckGain = 0.15f;             // game sound while an ad is up
  static constexpr float kCanvasPerDp = 1.8f;           // a 50 dp banner is 90 canvas pixels

  enum class Kind { None, Interstitial, RewardedVideo, ServiceVideo };

  AdNetwork(AdMode mode, AdIds ids);
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;
  static AdNetwork* Current();

  AdMode mode() const { return mode_; }
  // Later requests follow the new mode (a fill that changes during a run); tests use it.
  void SetMode(AdMode mode) { mode_ = mode; }

  // The mobile SDK.
  void InitializeSdk(const std::string& appId);
  int CreateInterstitial(const std::string& unitId);
  void LoadInterstitial(int id);
  bool InterstitialLoaded(int id) const;
  void ShowInterstitial(int id);
  void ReleaseInterstitial(int id);
  int CreateBanner(const std::string& unitId, BannerSize size, BannerPosition position);
  void LoadBanner(int id);
  void SetBannerShown(int id, bool shown);
  void DestroyBanner(int id);
  void LoadRewarded(const std::string& unitId);
  bool RewardedLoaded() const { return rewardedState_ == State::Loaded; }
  void ShowRewarded(const std::string& reward = "");
  RewardedVideo& rewardedVideo() { return rewarded_; }

  // The second service.
  bool ServiceReady() const;
  void ShowService(const std::string& placement, const ShowOptions& options);

  // What is on screen.
  Kind showing() const { return shown_.kind; }
  float shownFor() const { return shown_.t; }
  bool closeAvailable() const;
  bool videoPlayedOut() const { return shown_.playedOut; }
  bool shownPays() const { return shown_.pays; }  // a rewarded video, of either service
  const std::string& shownReward() const { return shown_.reward; }  // what it pays, in words
  bool shownAsked() const { return shown_.asked; }
  bool pending() const { return pending_.kind != Kind::None; }  // an unasked video waiting its turn
  int shownCreative() const { return shown_.creative; }
  // The player's close control; nothing happens before it is available.
  void Close();
  // The visible banner at an edge: its creative, height in canvas pixels; -1 when none.
  int BannerCreative(BannerPosition position) const;
  float BannerHeight(BannerPosition position) const;

  // What the SDK reports with a rewarded video's reward (the game pays its own amount).
  void SetReportedReward(AdRewardArgs reward) { reward_ = std::move(reward); }

  // Advances the network by real seconds: finishes due loads, plays the shown ad, raises events.
  void Step(double seconds);
  void DeliverUiEvents() override;

 private:
  enum class State { Idle, Loading, Loaded, Failed };
  struct Interstitial {
    std::string unit;
    State state = State::Idle;
    bool released = false;
  };
  struct BannerAd {
    std::string unit;
    BannerSize size;
    BannerPosition position = BannerPosition::Top;
    State state = State::Idle;
    bool shown = false;
    int creative = 0;
    long long order = 0;  // the later shown one lies on top
  };
  struct Load {
    double due;
    std::function<void()> finish;
  };
  struct Shown {
    Kind kind = Kind::None;
    int creative = 0;
    float t = 0;
    bool playedOut = false;
    bool pays = false;
    std::string reward;
    bool asked = true;
    double due = 0;  // a pending one: when it comes up
    std::function<void(ShowResult)> callback;
  };

  // Queues a load: it finishes after the mode's delay, or never (off).
  void Request(const std::string& unitId, const std::string& expectedUnit,
               std::function<void(bool ok, const std::string& message)> finish);
  double LoadDelay();
  void Present(Kind kind, bool pays, std::function<void(ShowResult)> callback = {});
  // An unasked video: held back for kReadTime, then presented.
  void Queue(Kind kind, bool pays, std::string reward, std::function<void(ShowResult)> callback = {});
  bool busy() const { return shown_.kind != Kind::None || pending_.kind != Kind::None; }
  void PlayShown(float seconds);
  void LoadService();
  void Post(std::function<void()> event) { posted_.push_back(std::move(event)); }
  void ApplyHold();
  int NextCreative() { return creativeTurn_++ % creativeCount_; }

  AdMode mode_;
  AdIds ids_;
  bool sdkReady_ = false;
  double clock_ = 0;
  std::vector<Load> loads_;
  std::vector<std::function<void()>> posted_;
  std::map<int, Interstitial> interstitials_;
  std::map<int, BannerAd> banners_;
  long long bannerOrder_ = 0;
  RewardedVideo rewarded_;
  State rewardedState_ = State::Idle;
  State serviceState_ = State::Idle;
  Shown shown_;
  Shown pending_;
  AdRewardArgs reward_{"coins", 10};
  int creativeTurn_ = 0;
  int creativeCount_ = 1;
  std::minstd_rand rng_;
  AdOverlay overlay_;
};

}  // namespace sr
