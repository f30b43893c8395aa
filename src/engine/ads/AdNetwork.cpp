#include "engine/ads/AdNetwork.h"

#include <algorithm>
#include <chrono>

#include "engine/ads/HouseCreatives.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputState.h"
#include "engine/runtime/EngineAccess.h"
#include "platform/Log.h"
#include "platform/ScreenInsets.h"
#include "platform/Time.h"

namespace sr {

namespace {
AdNetwork* g_current = nullptr;
constexpr const char* kNoFill = "No fill";
constexpr const char* kRewardedPlacement = "rewardedVideo";
}  // namespace

AdNetwork::AdNetwork(AdMode mode, AdIds ids)
    : mode_(mode),
      ids_(std::move(ids)),
      rng_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {
  // At least 1, because NextCreative takes its turn modulo this count.
  creativeCount_ = std::max<int>(1, static_cast<int>(HouseCreatives().size()));
  g_current = this;
  // The engine's service settings initialise the second service with the game id.
  if (!ids_.gameId.empty()) LoadService();
}

AdNetwork::~AdNetwork() {
  // Without this, a network destroyed while an ad is up would leave game time held.
  if (shown_.kind != Kind::None) EngineAccess::TimeState().held = false;
  if (AudioMixer* m = AudioMixer::Current()) m->SetDuck(1);
  ScreenInsets::Set(0, 0);  // its banners go with it
  // A network created later has already replaced g_current and must stay registered.
  if (g_current == this) g_current = nullptr;
}

AdNetwork* AdNetwork::Current() { return g_current; }

// [1] Loads.

double AdNetwork::LoadDelay() {
  if (mode_ != AdMode::House) return 0;
  return std::uniform_real_distribution<double>(0.7, 1.3)(rng_);
}

// Refusals are queued like successes, so the answer comes from Step and not from inside the
// caller's own load call. The verdict is settled here: a later SetMode does not change a load
// already queued.
void AdNetwork::Request(const std::string& unitId, const std::string& expectedUnit,
                        std::function<void(bool, const std::string&)> finish) {
  if (mode_ == AdMode::Off) return;  // no network: the request is never answered
  std::string why;
  if (!sdkReady_) why = "the ads SDK is not initialised";
  else if (unitId.empty() || unitId != expectedUnit) why = "unknown ad unit '" + unitId + "'";
  else if (mode_ == AdMode::Fail) why = kNoFill;
  loads_.push_back({clock_ + LoadDelay(), [finish = std::move(finish), why] { finish(why.empty(), why); }});
}

void AdNetwork::InitializeSdk(const std::string& appId) {
  if (appId.empty() || appId != ids_.appId) {
    Log::Write("ads: unknown app id '" + appId + "'");
    return;
  }
  sdkReady_ = true;
}

void AdNetwork::LoadService() {
  if (mode_ == AdMode::Off || mode_ == AdMode::Fail) return;  // never ready
  serviceState_ = State::Loading;
  loads_.push_back({clock_ + LoadDelay(), [this] { serviceState_ = State::Loaded; }});
}

// [2] The mobile SDK's objects.

namespace {
// Interstitials and banners draw from the same counter, so an id never belongs to both.
int g_nextId = 1;
}

int AdNetwork::CreateInterstitial(const std::string& unitId) {
  int id = g_nextId++;
  interstitials_[id].unit = unitId;
  return id;
}

void AdNetwork::LoadInterstitial(int id) {
  auto it = interstitials_.find(id);
  // Only Idle may load: a failed interstitial stays failed, while a shown one is Idle again and
  // can be reloaded.
  if (it == interstitials_.end() || it->second.state != State::Idle) return;
  it->second.state = State::Loading;
  Request(it->second.unit, ids_.interstitialId, [this, id](bool ok, const std::string& message) {
    // The object may have been released while its load was waiting, so the closure holds the id
    // and looks it up again instead of keeping an iterator.
    auto i = interstitials_.find(id);
    if (i == interstitials_.end()) return;
    i->second.state = ok ? State::Loaded : State::Failed;
    if (!ok) Log::Write("ads: interstitial failed to load: " + message);
  });
}

bool AdNetwork::InterstitialLoaded(int id) const {
  auto it = interstitials_.find(id);
  return it != interstitials_.end() && it->second.state == State::Loaded;
}

void AdNetwork::ShowInterstitial(int id) {
  if (!InterstitialLoaded(id) || busy()) return;
  interstitials_[id].state = State::Idle;  // one load, one show
  Present(Kind::Interstitial, false);
}

void AdNetwork::ReleaseInterstitial(int id) { interstitials_.erase(id); }

int AdNetwork::CreateBanner(const std::string& unitId, BannerSize size, BannerPosition position) {
  int id = g_nextId++;
  BannerAd& b = banners_[id];
  b.unit = unitId;
  b.size = size;
  b.position = position;
  return id;
}

void AdNetwork::LoadBanner(int id) {
  auto it = banners_.find(id);
  // A loaded or failed banner may load again; while it is Loading it does not count as visible.
  if (it == banners_.end() || it->second.state == State::Loading) return;
  it->second.state = State::Loading;
  Request(it->second.unit, ids_.bannerId, [this, id](bool ok, const std::string& message) {
    auto b = banners_.find(id);
    if (b == banners_.end()) return;
    b->second.state = ok ? State::Loaded : State::Failed;
    b->second.creative = NextCreative();
    if (!ok) Log::Write("ads: banner failed to load: " + message);
  });
}

void AdNetwork::SetBannerShown(int id, bool shown) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  it->second.shown = shown;
  // Showing a banner again gives it a new, higher order, which puts it above the others at its
  // edge.
  if (shown) it->second.order = ++bannerOrder_;
}

void AdNetwork::DestroyBanner(int id) { banners_.erase(id); }

int AdNetwork::BannerCreative(BannerPosition position) const {
  const BannerAd* top = nullptr;
  for (auto& [id, b] : banners_)
    if (b.position == position && b.shown && b.state == State::Loaded && (!top || b.order > top->order)) top = &b;
  return top ? top->creative : -1;
}

// Takes the tallest visible banner, not the topmost: with 50 and 60 dp at one edge the result is
// 60 * 1.8 = 108.
float AdNetwork::BannerHeight(BannerPosition position) const {
  float h = 0;
  for (auto& [id, b] : banners_)
    if (b.position == position && b.shown && b.state == State::Loaded)
      h = std::max(h, static_cast<float>(b.size.height) * kCanvasPerDp);
  return h;
}

void AdNetwork::LoadRewarded(const std::string& unitId) {
  if (rewardedState_ == State::Loading || rewardedState_ == State::Loaded) return;
  rewardedState_ = State::Loading;
  Request(unitId, ids_.rewardedId, [this](bool ok, const std::string& message) {
    // The state is set before the event goes out, so a handler of OnAdLoaded can call ShowRewarded
    // straight away.
    rewardedState_ = ok ? State::Loaded : State::Failed;
    if (ok) rewarded_.OnAdLoaded.Raise(rewarded_, {});
    else rewarded_.OnAdFailedToLoad.Raise(rewarded_, {message});
  });
}

void AdNetwork::ShowRewarded(const std::string& reward) {
  if (rewardedState_ != State::Loaded || busy()) return;
  rewardedState_ = State::Idle;
  Queue(Kind::RewardedVideo, true, reward);
}

// [3] The second service.

bool AdNetwork::ServiceReady() const { return serviceState_ == State::Loaded && !busy(); }

void AdNetwork::ShowService(const std::string& placement, const ShowOptions& options) {
  const bool known = placement == VideoAds::kDefaultPlacement || placement == kRewardedPlacement;
  auto callback = options.resultCallback;
  if (!known || !ServiceReady()) {
    if (callback) Post([callback] { callback(ShowResult::Failed); });
    return;
  }
  serviceState_ = State::Idle;
  const bool pays = placement == kRewardedPlacement;
  if (!options.asked) {
    Queue(Kind::ServiceVideo, pays, options.reward, std::move(callback));
    return;
  }
  Present(Kind::ServiceVideo, pays, std::move(callback));
  shown_.reward = options.reward;
}

// [4] The ad on screen.

void AdNetwork::Present(Kind kind, bool pays, std::function<void(ShowResult)> callback) {
  shown_ = Shown{};
  shown_.kind = kind;
  shown_.pays = pays;
  shown_.creative = NextCreative();
  shown_.callback = std::move(callback);
  ApplyHold();
}

void AdNetwork::Queue(Kind kind, bool pays, std::string reward, std::function<void(ShowResult)> callback) {
  pending_ = Shown{};
  pending_.kind = kind;
  pending_.pays = pays;
  pending_.reward = std::move(reward);
  pending_.asked = false;
  pending_.due = clock_ + kReadTime;
  pending_.callback = std::move(callback);
}

bool AdNetwork::closeAvailable() const {
  if (shown_.kind == Kind::None) return false;
  if (shown_.kind == Kind::Interstitial) return shown_.t >= kInterstitialCloseAfter;
  return shown_.asked || shown_.t >= kUnaskedCloseAfter;
}

void AdNetwork::Close() {
  if (!closeAvailable()) return;
  // The ad is moved out and shown_ emptied before handlers run, so a handler may present the next
  // ad without it being refused or wiped afterwards.
  Shown done = std::move(shown_);
  shown_ = Shown{};
  ApplyHold();
  if (done.kind == Kind::RewardedVideo) {
    rewarded_.OnAdClosed.Raise(rewarded_, {});
  } else if (done.kind == Kind::ServiceVideo) {
    // Even with no delay this load waits for Step to reach loads_, so ServiceReady is still false
    // inside the callback below.
    LoadService();
    if (done.callback) done.callback(done.playedOut ? ShowResult::Finished : ShowResult::Skipped);
  }
}

void AdNetwork::PlayShown(float seconds) {
  if (shown_.kind == Kind::None) return;
  shown_.t += seconds;
  if (shown_.kind == Kind::Interstitial) {
    if ((mode_ == AdMode::Watch || mode_ == AdMode::Skip) && closeAvailable()) Close();
    return;
  }
  // Tested before the end of the video, so skip mode reports Skipped and pays no reward even when
  // one long step passes 15 seconds.
  if (mode_ == AdMode::Skip && shown_.t >= kSkipAfter) {
    Close();
    return;
  }
  if (!shown_.playedOut && shown_.t >= kVideoLength) {
    // Set before the event, so the reward is raised once per video and a handler that closes the
    // ad finds it played out.
    shown_.playedOut = true;
    if (shown_.kind == Kind::RewardedVideo) rewarded_.OnAdRewarded.Raise(rewarded_, reward_);
    if (mode_ == AdMode::Watch) Close();
  }
}

void AdNetwork::ApplyHold() {
  const bool up = shown_.kind != Kind::None;
  EngineAccess::TimeState().held = up;
  if (AudioMixer* m = AudioMixer::Current()) m->SetDuck(up ? kDuckGain : 1);
}

// [5] The step.

void AdNetwork::Step(double seconds) {
  clock_ += seconds;
  // Loads finish in the order they are due; one may queue another, so take them out first.
  std::vector<Load> due;
  for (auto it = loads_.begin(); it != loads_.end();) {
    if (it->due <= clock_ + 1e-9) {
      due.push_back(std::move(*it));
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Load& a, const Load& b) { return a.due < b.due; });
  for (Load& l : due) l.finish();
  auto events = std::move(posted_);
  posted_.clear();
  for (auto& e : events) e();
  if (pending_.kind != Kind::None && pending_.due <= clock_ + 1e-9) {
    Shown next = std::move(pending_);
    pending_ = Shown{};
    Present(next.kind, next.pays, std::move(next.callback));
    shown_.reward = std::move(next.reward);
    shown_.asked = false;
  } else {
    PlayShown(static_cast<float>(seconds));
  }
  overlay_.Sync(*this);
}

void AdNetwork::DeliverUiEvents() {
  // Escape (a phone's back key) is the close control's shortcut.
  if (InputState::Get().keyDown(Key::Escape)) Close();
  // Unscaled time, because the ad must go on playing while it holds game time still.
  Step(Time::unscaledDeltaTime());
}

}  // namespace sr
