// The ad layer as a player sees it over the main menu: the top banner in its own strip, an
// interstitial with its close control, a rewarded video mid-countdown, in landscape and
// portrait. With STAGERUSH_TEST_PNG_DIR set the pictures are kept there (docs/screens).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "ads/MobileAdsManager.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSettingsFile.h"
#include "engine/input/InputState.h"
#include "engine/render/Screenshot.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/GameWindow.h"
#include "platform/Camera.h"
#include "platform/ProgressStore.h"
#include "platform/ScreenInsets.h"

namespace sr {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb At(const Picture& p, float x, float y) {
  const uint8_t* px = p.at(static_cast<int>(x), static_cast<int>(y));
  return {px[0], px[1], px[2]};
}
bool Dark(Rgb c) { return c.r < 40 && c.g < 40 && c.b < 50; }

class AdScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    InputState::Get().Reset();
    ProgressStore::DeleteAll();
    ProgressStore::SetString("ProfileName", "Ana");  // past the first run's name entry
    std::string message;
    ASSERT_TRUE(window.Create({1280, 720, false, false, false}, message)) << message;
    const std::string scenes = STAGERUSH_SCENES_DIR;
    AdIds ids;
    ASSERT_TRUE(ReadAdSettings(scenes + "/ads.json", ids, message)) << message;
    AdSettings::Set(ids);
    net = std::make_unique<AdNetwork>(AdMode::House, ids);
    window.AddTo(rt);
    rt.AddSubsystem(net.get());
    ASSERT_TRUE(rt.LoadBuildList(scenes, message)) << message;
    ASSERT_TRUE(rt.OpenScene(0, message)) << message;
  }
  void TearDown() override {
    if (net) rt.RemoveSubsystem(net.get());
    net.reset();
  }
  // Long frames: what is on screen only depends on the network's clock, and llvmpipe is slow.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) rt.Frame(0.1);
  }
  void Keep(const Picture& p, const std::string& name) {
    const char* dir = std::getenv("STAGERUSH_TEST_PNG_DIR");
    std::string err;
    EXPECT_TRUE(WritePng(p, std::string(dir ? dir : ::testing::TempDir().c_str()) + "/" + name, err)) << err;
  }

  Runtime rt;
  GameWindow window;
  std::unique_ptr<AdNetwork> net;
};

TEST_F(AdScreens, BannerInterstitialAndRewardedVideoOverTheMainMenu) {
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  struct Size {
    int w, h;
  };
  Seconds(2);  // the manager has started; the banner, interstitial and video have loaded
  for (Size size : {Size{1280, 720}, Size{1080, 1920}}) {
    if (desktop.w < size.w || desktop.h < size.h) {
      std::printf("skipping %dx%d: the display is %dx%d\n", size.w, size.h, desktop.w, desktop.h);
      continue;
    }
    const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(tag);
    window.Resize(size.w, size.h);
    Seconds(0.2f);
    ASSERT_EQ(window.pixelWidth(), size.w);
    const float s = Screen::scale();

    // The banner's strip: dark at its ends, the card in the middle, the menu below it.
    Picture banner = window.Capture();
    EXPECT_FLOAT_EQ(ScreenInsets::top(), 90);
    EXPECT_TRUE(Dark(At(banner, 4, 45 * s)));
    EXPECT_FALSE(Dark(At(banner, size.w / 2.f, 20 * s)));
    Keep(banner, "ads-banner-" + tag + ".png");

    ASSERT_TRUE(MobileAdsManager::instance);
    MobileAdsManager::instance->ShowFullScreenAds();
    Seconds(1);
    EXPECT_FALSE(net->closeAvailable());
    Seconds(1.5f);
    ASSERT_EQ(net->showing(), AdNetwork::Kind::Interstitial);
    EXPECT_TRUE(net->closeAvailable());
    Picture inter = window.Capture();
    EXPECT_TRUE(Dark(At(inter, 4, 45 * s))) << "the ad covers the banner too";
    EXPECT_FALSE(Dark(At(inter, size.w / 2.f, size.h / 2.f)));
    Keep(inter, "ads-interstitial-" + tag + ".png");
    net->Close();

    MobileAdsManager::instance->ShowRewardedAd();
    Seconds(AdNetwork::kReadTime + 0.1f);  // nobody asked for it: the screen under it is read first
    ASSERT_EQ(net->showing(), AdNetwork::Kind::RewardedVideo);
    Seconds(6);
    Picture video = window.Capture();
    // The progress bar along the bottom: filled on the left, still empty on the right.
    const float barY = size.h - 60 * s;
    Rgb filled = At(video, 80 * s, barY), empty = At(video, size.w - 80 * s, barY);
    EXPECT_GT(filled.r, 180);
    EXPECT_GT(filled.g, 120);
    EXPECT_LT(empty.r, 60);
    Keep(video, "ads-video-" + tag + ".png");
    net->Close();
    Seconds(1.5f);  // the next video loads
  }
}

}  // namespace
}  // namespace sr
