// The local ad network: loads in each mode, the close controls, the hold on game time, the
// ad taking all input, the banner's reserved strip, and the settings file.
#include <fstream>

#include "ads_fixture.h"
#include "engine/ads/AdSettingsFile.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "platform/Input.h"
#include "platform/MobileAds.h"
#include "platform/ScreenInsets.h"
#include "platform/VideoAds.h"
#include "scene_kit.h"
#include "temp_folder.h"

namespace sr::adstest {
namespace {

using Kind = AdNetwork::Kind;

struct AdNetworkTest : AdsRun {
  void SetUp() override {
    AdsRun::SetUp();
    rt.OpenEmptyScene("ads");
  }
  // A video the player pressed for: on screen at once.
  static void ShowAsked(std::function<void(ShowResult)> done = {}) {
    ShowOptions o;
    o.asked = true;
    o.resultCallback = std::move(done);
    VideoAds::Show(VideoAds::kDefaultPlacement, o);
  }
  std::string Countdown() {
    SceneObject* c = Scenes::Find("AdLayer/FullScreen/Countdown");
    return c ? c->GetComponent<TextLabel>()->text : "";
  }
};

// A video nobody asked for (a race result's, the fallback's) waits while the screen under it is
// read, says it pays nothing, and can be closed after five seconds; one the player pressed for
// comes up at once, says its reward, and closes at any time.
TEST_F(AdNetworkTest, AnUnaskedVideoWaitsForTheScreenAndClosesAfterFiveSecondsAnAskedOneAtOnce) {
  Network(AdMode::House);
  MobileAdSdk::Initialize("app-1");
  Seconds(1.5f);
  VideoAds::Show();
  Seconds(AdNetwork::kReadTime - 0.2f);
  EXPECT_EQ(net->showing(), Kind::None) << "the result under it is still being read";
  EXPECT_TRUE(net->pending());
  EXPECT_FALSE(VideoAds::IsReady()) << "one ad at a time, a waiting one included";
  Seconds(0.3f);
  ASSERT_EQ(net->showing(), Kind::ServiceVideo);
  EXPECT_NE(Countdown().find("No reward"), std::string::npos) << Countdown();
  EXPECT_NE(Countdown().find("Close in 5 s"), std::string::npos) << Countdown();
  Seconds(AdNetwork::kUnaskedCloseAfter - 0.2f);
  EXPECT_FALSE(net->closeAvailable());
  net->Close();
  EXPECT_EQ(net->showing(), Kind::ServiceVideo);
  Seconds(0.3f);
  EXPECT_TRUE(net->closeAvailable());
  EXPECT_EQ(Countdown().find("Close in"), std::string::npos) << Countdown();
  net->Close();
  EXPECT_EQ(net->showing(), Kind::None);

  Seconds(1.5f);  // the next video loads
  std::vector<ShowResult> results;
  ShowOptions o;
  o.asked = true;
  o.reward = "50 money";
  o.resultCallback = [&](ShowResult r) { results.push_back(r); };
  VideoAds::Show("rewardedVideo", o);
  Frames(1);
  ASSERT_EQ(net->showing(), Kind::ServiceVideo);
  EXPECT_TRUE(net->closeAvailable());
  EXPECT_NE(Countdown().find("50 money"), std::string::npos) << Countdown();
  net->Close();
  Frames(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
}

TEST_F(AdNetworkTest, LoadsFollowTheMode) {
  // loadedAtOnce is checked one frame after the requests, loadedLater two seconds after that.
  // House tells them apart: nothing is loaded at the first check, both ads are at the second.
  struct Case {
    AdMode mode;
    bool loadedAtOnce, loadedLater;
    int failures;
    bool serviceReady;
  };
  for (Case c : {Case{AdMode::Off, false, false, 0, false}, Case{AdMode::Watch, true, true, 0, true},
                 Case{AdMode::Skip, true, true, 0, true}, Case{AdMode::Fail, false, false, 1, false},
                 Case{AdMode::House, false, true, 0, true}}) {
    SCOPED_TRACE(AdModeName(c.mode));
    // Each mode needs a fresh network. TearDown() takes the previous one out of the runtime before
    // freeing it; replacing net in Network() alone would leave the runtime holding a pointer to a
    // deleted subsystem. On the first pass net is still empty.
    TearDown();
    SetUp();
    Network(c.mode);
    MobileAdSdk::Initialize("app-1");
    int loaded = 0, failed = 0;
    std::string message;
    RewardedVideo& video = RewardedVideo::Shared();
    video.OnAdLoaded.Subscribe([&](RewardedVideo&, const AdEventArgs&) { ++loaded; });
    video.OnAdFailedToLoad.Subscribe([&](RewardedVideo&, const AdFailedArgs& a) {
      ++failed;
      message = a.message;
    });
    Interstitial ad("interstitial-1");
    ad.LoadAd({});
    video.LoadAd({}, "rewarded-1");
    Frames(1);
    EXPECT_EQ(ad.IsLoaded(), c.loadedAtOnce);
    EXPECT_EQ(video.IsLoaded(), c.loadedAtOnce);
    Seconds(2);
    EXPECT_EQ(ad.IsLoaded(), c.loadedLater);
    EXPECT_EQ(loaded, c.loadedLater ? 1 : 0);
    EXPECT_EQ(failed, c.failures);
    if (c.failures) {
      EXPECT_EQ(message, "No fill");
    }
    EXPECT_EQ(VideoAds::IsReady(), c.serviceReady);
  }
}

TEST_F(AdNetworkTest, LoadsFailForAnUnknownUnitOrBeforeTheSdkIsInitialised) {
  Network(AdMode::Watch);
  std::vector<std::string> messages;
  RewardedVideo::Shared().OnAdFailedToLoad.Subscribe(
      [&](RewardedVideo&, const AdFailedArgs& a) { messages.push_back(a.message); });
  RewardedVideo::Shared().LoadAd({}, "rewarded-1");
  Frames(1);
  // An app id other than the one in the settings must leave the SDK uninitialised, so this request
  // repeats the first message.
  MobileAdSdk::Initialize("someone-elses-app");
  RewardedVideo::Shared().LoadAd({}, "rewarded-1");
  Frames(1);
  MobileAdSdk::Initialize("app-1");
  // banner-1 is a configured id, but of a banner, so a rewarded request for it counts as an
  // unknown unit.
  RewardedVideo::Shared().LoadAd({}, "banner-1");
  Frames(1);
  EXPECT_EQ(messages, (std::vector<std::string>{"the ads SDK is not initialised", "the ads SDK is not initialised",
                                                "unknown ad unit 'banner-1'"}));
}

TEST_F(AdNetworkTest, AnInterstitialClosesOnlyOnceItsCloseControlShows) {
  Network(AdMode::House);
  MobileAdSdk::Initialize("app-1");
  Interstitial ad("interstitial-1");
  ad.LoadAd({});
  Seconds(1.5f);
  ad.Show();
  EXPECT_FALSE(ad.IsLoaded()) << "one load, one show";
  // The checks bracket the control's appearance: at 1.9 seconds it is missing and Close() must
  // change nothing, at 1.9 + 0.2 = 2.1 seconds it is there and the same call ends the ad.
  Seconds(1.9f);
  EXPECT_FALSE(net->closeAvailable());
  net->Close();
  EXPECT_EQ(net->showing(), Kind::Interstitial);
  Seconds(0.2f);
  EXPECT_TRUE(net->closeAvailable());
  net->Close();
  EXPECT_EQ(net->showing(), Kind::None);
}

TEST_F(AdNetworkTest, AVideoClosedEarlyIsSkippedAndOnePlayedToTheEndFinishes) {
  Network(AdMode::House);
  MobileAdSdk::Initialize("app-1");
  std::vector<ShowResult> results;
  ShowOptions o;
  o.asked = true;  // the player's own: up at once
  o.resultCallback = [&](ShowResult r) { results.push_back(r); };
  Seconds(1.5f);
  VideoAds::Show("rewardedVideo", o);
  Seconds(5);
  net->Close();
  Seconds(1.5f);  // the placement loads its next video
  VideoAds::Show("rewardedVideo", o);
  Seconds(AdNetwork::kVideoLength + 0.1f);
  EXPECT_TRUE(net->videoPlayedOut());
  EXPECT_EQ(net->showing(), Kind::ServiceVideo) << "the player closes it";
  net->Close();
  VideoAds::Show("noSuchPlacement", o);
  Frames(1);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished, ShowResult::Failed}));

  // The mobile video: rewarded at its end, closed when the player closes it.
  std::vector<std::string> events;
  RewardedVideo& v = RewardedVideo::Shared();
  v.OnAdRewarded.Subscribe([&](RewardedVideo&, const AdRewardArgs&) { events.push_back("rewarded"); });
  v.OnAdClosed.Subscribe([&](RewardedVideo&, const AdEventArgs&) { events.push_back("closed"); });
  v.LoadAd({}, "rewarded-1");
  Seconds(1.5f);
  v.Show();
  Seconds(AdNetwork::kReadTime);  // nobody asked for it: it waits for the screen under it
  Seconds(AdNetwork::kVideoLength - 0.5f);
  EXPECT_TRUE(events.empty());
  Seconds(1);
  net->Close();
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
}

// Counts the calls of a delayed method, which shows whether game time moved on by half a second.
struct Ticker : Component {
  int calls = 0;
  void Arm() { Invoke("Tick", &Ticker::Tick, 0.5f); }
  void Tick() { ++calls; }
};

TEST_F(AdNetworkTest, AnAdHoldsGameTimeAndDucksTheSoundAndTheRacesOwnPauseStaysAsItWas) {
  AudioMixer mixer;
  std::string audioError;
  const bool audio = mixer.Open(audioError);
  Network(AdMode::House);
  MobileAdSdk::Initialize("app-1");
  auto* ticker = rt.activeScene()->AddRoot(std::make_unique<SceneObject>("Ticker"))->AddComponent<Ticker>();
  Seconds(1.5f);  // the service has its video
  for (float scale : {1.f, 0.f}) {
    SCOPED_TRACE(scale);
    Time::SetTimeScale(scale);
    ticker->calls = 0;
    ticker->Arm();
    const float t0 = Time::time();
    ShowAsked();
    Frames(1);
    EXPECT_TRUE(Time::held());
    if (audio) {
      EXPECT_FLOAT_EQ(mixer.duck(), AdNetwork::kDuckGain);
    }
    Seconds(3);
    EXPECT_FLOAT_EQ(Time::time(), t0);
    EXPECT_EQ(ticker->calls, 0) << "a delayed call waits out the ad";
    net->Close();
    EXPECT_FALSE(Time::held());
    EXPECT_EQ(Time::timeScale(), scale) << "a paused race is still paused, a running one runs";
    if (audio) {
      EXPECT_FLOAT_EQ(mixer.duck(), 1);
    }
    Seconds(1.5f);
    EXPECT_EQ(ticker->calls, scale > 0 ? 1 : 0);
  }
  Time::SetTimeScale(1);
}

TEST_F(AdNetworkTest, WhileAnAdIsUpItTakesAllInput) {
  InputSystem input;
  UiSystem ui;
  InputState& in = InputState::Get();
  in.Reset();
  rt.AddSubsystem(&input);
  rt.AddSubsystem(&ui);
  Network(AdMode::House);  // after the UI, as in the game
  testkit::SceneKit kit{rt};
  SceneObject* canvas = kit.Canvas("Canvas");
  int clicks = 0;
  Button* play = kit.LabelledButton("Play", canvas, {0.5f, 0.5f}, {0, 0}, {300, 100}, "PLAY");
  play->onClick.AddListener([&] { ++clicks; });
  Seconds(1.5f);
  ShowAsked();
  Frames(1);
  auto queue = [&](InputEvent e) { in.Queue(std::move(e)); };
  InputEvent down;
  down.type = InputEvent::Type::Touch;
  down.finger = 1;
  down.phase = TouchPhase::Began;
  down.position = {640, 360};
  InputEvent up = down;
  up.phase = TouchPhase::Ended;
  InputEvent key;
  key.type = InputEvent::Type::KeyDown;
  key.key = Key::Space;
  queue(down);
  queue(key);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_EQ(Input::touchCount(), 0);
  queue(up);
  Frames(1);
  InputEvent script;
  script.type = InputEvent::Type::UiClick;
  script.text = "Canvas/Play";
  queue(script);
  Frames(2);
  EXPECT_EQ(clicks, 0);
  ASSERT_FALSE(in.errors().empty());
  EXPECT_NE(in.errors().back().find("covered by a modal canvas"), std::string::npos);
  script.text = "AdLayer/FullScreen/Close";
  queue(script);
  Frames(2);
  EXPECT_EQ(net->showing(), Kind::None);
  EXPECT_TRUE(Input::GetKey(Key::Space)) << "the key still held reaches the game once the ad is gone";
  script.text = "Canvas/Play";
  queue(script);
  Frames(2);
  EXPECT_EQ(clicks, 1);
  rt.RemoveSubsystem(&ui);
  rt.RemoveSubsystem(&input);
  in.Reset();
}

TEST_F(AdNetworkTest, ABannerReservesItsStripAndOtherCanvasesKeepClearOfIt) {
  UiSystem ui;
  rt.AddSubsystem(&ui);
  Network(AdMode::Watch);
  testkit::SceneKit kit{rt};
  SceneObject* canvas = kit.Canvas("Canvas");
  // Without a banner, Top spans y 0 to 50 and Bottom 670 to 720. With 90 reserved at each end, Top
  // has to start at 90 and Bottom to end at 720 - 90 = 630.
  SceneObject* top = kit.Rect("Top", canvas, {0, 0}, {1, 0}, {0, 0}, {0, 50});
  SceneObject* bottom = kit.Rect("Bottom", canvas, {0, 1}, {1, 1}, {0, -50}, {0, 0});
  MobileAdSdk::Initialize("app-1");
  Banner upper("banner-1", BannerSize::Standard(), BannerPosition::Top);
  upper.LoadAd({});
  upper.Show();
  Banner lower("banner-1", BannerSize::Standard(), BannerPosition::Bottom);
  lower.LoadAd({});
  lower.Show();
  Frames(2);
  ui.Layout();
  EXPECT_FLOAT_EQ(ScreenInsets::top(), 90);
  EXPECT_FLOAT_EQ(ScreenInsets::bottom(), 90);
  EXPECT_FLOAT_EQ(top->GetComponent<RectTransform>()->rectMin().y, 90);
  EXPECT_FLOAT_EQ(bottom->GetComponent<RectTransform>()->rectMax().y, 720 - 90);
  // The strip itself ignores the insets. If it kept clear of its own reservation it would start at
  // 90 instead of at the screen edge.
  auto* strip = rt.activeScene()->FindPath("AdLayer/TopBanner")->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(strip->rectMin().y, 0);
  EXPECT_FLOAT_EQ(strip->rectMax().y, 90);
  upper.Destroy();
  lower.Hide();
  Frames(1);
  ui.Layout();
  EXPECT_FLOAT_EQ(ScreenInsets::top(), 0);
  EXPECT_FLOAT_EQ(ScreenInsets::bottom(), 0);
  EXPECT_FLOAT_EQ(top->GetComponent<RectTransform>()->rectMin().y, 0);
  rt.RemoveSubsystem(&ui);
}

TEST(AdSettingsFile, ReadsTheFiveIdsAndNamesTheFileAndKeyOfAnyFault) {
  testkit::TempFolder dir;
  const std::string path = dir / "ads.json";
  const std::string good =
      R"({"appId": "a", "bannerId": "b", "interstitialId": "i", "rewardedId": "r", "gameId": "g"})";
  struct Case {
    std::string text, error;
  };
  for (const Case& c : {Case{good, ""}, Case{R"({"appId": "a"})", "\"bannerId\" must be a non-empty string"},
                        Case{R"({"appId": "", "bannerId": "b", "interstitialId": "i", "rewardedId": "r", "gameId": "g"})",
                             "\"appId\" must be a non-empty string"},
                        Case{good.substr(0, good.size() - 1) + R"(, "extra": 1})", "unknown key \"extra\""},
                        Case{"[1, 2]", "not a JSON object"},
                        Case{"[1, 2", "malformed JSON at line 1, column 6: unexpected end of file in an array, "
                                      "expected ',' or ']'"}}) {
    SCOPED_TRACE(c.text);
    std::ofstream(path) << c.text;
    AdIds ids;
    std::string error;
    EXPECT_EQ(ReadAdSettings(path, ids, error), c.error.empty());
    if (c.error.empty()) EXPECT_EQ(ids.gameId, "g");
    else EXPECT_EQ(error, path + ": " + c.error);
  }
}

}  // namespace
}  // namespace sr::adstest
