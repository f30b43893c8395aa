#pragma once
// The mobile advertising SDK as the game reaches it: one initialisation with the app id,
// interstitials, banners and the app-wide rewarded video. Loads take time and may fail; their
// results come back later as events, on the main thread. The engine serves all of it from its
// local ad network of house ads (docs/ads.md); with no network every ad stays unloaded.
#include <functional>
#include <string>
#include <vector>

namespace sr {

// A request with no targeting and no options: the only kind the game makes.
struct AdRequest {};

struct AdEventArgs {};
struct AdFailedArgs {
  std::string message;
};
struct AdRewardArgs {
  std::string type;
  double amount = 0;
};

// One event of an SDK object. Handlers are never removed; a handler that belongs to a
// component must check that its component still exists.
template <class Sender, class Args>
class AdEvent {
 public:
  using Handler = std::function<void(Sender& sender, const Args& args)>;
  void Subscribe(Handler h) { handlers_.push_back(std::move(h)); }
  void Raise(Sender& sender, const Args& args) const {
    auto copy = handlers_;  // a handler may subscribe more
    for (auto& h : copy) h(sender, args);
  }
  size_t subscriberCount() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

class MobileAdSdk {
 public:
  // Loads made before this fail with a message.
  static void Initialize(const std::string& appId);
};

// A full-screen ad for one ad unit; loads once and shows once.
class Interstitial {
 public:
  explicit Interstitial(const std::string& unitId);
  ~Interstitial();
  Interstitial(const Interstitial&) = delete;
  Interstitial& operator=(const Interstitial&) = delete;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Shows it if loaded; the ad stays on screen after this object is gone.
  void Show();

 private:
  int id_;
};

enum class BannerPosition { Top, Bottom };

// In density-independent pixels.
struct BannerSize {
  int width = 320;
  int height = 50;
  static constexpr BannerSize Standard() { return {320, 50}; }
};

// A strip ad along the top or bottom edge. It stays on screen until Destroy, even after this
// object is gone.
class Banner {
 public:
  Banner(const std::string& unitId, BannerSize size, BannerPosition position);
  ~Banner();
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  void LoadAd(const AdRequest& request);
  // Shown once loaded (at once when it already is).
  void Show();
  void Hide();
  void Destroy();

 private:
  int id_;
};

// The SDK's single rewarded-video object, shared by the whole app.
class RewardedVideo {
 public:
  static RewardedVideo& Shared();

  void LoadAd(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const;
  // Not asked for by the player (a result screen's video): see ShowOptions. reward: what the
  // game pays for it played out, in words, shown on it.
  void Show(const std::string& reward = "");

  AdEvent<RewardedVideo, AdEventArgs> OnAdLoaded;
  AdEvent<RewardedVideo, AdFailedArgs> OnAdFailedToLoad;
  AdEvent<RewardedVideo, AdRewardArgs> OnAdRewarded;  // played to its end
  AdEvent<RewardedVideo, AdEventArgs> OnAdClosed;
};

}  // namespace sr
