// A run with the local ad network: the runtime, a network in a chosen mode, the two-scene
// fixture (a menu with both managers and a FREE MONEY button, and a race), 60 frames a second.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ads/AdNetwork.h"
#include "engine/runtime/Runtime.h"
#include "log_lines.h"
#include "platform/AdSettings.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr::adstest {

inline AdIds TestIds() { return {"app-1", "banner-1", "interstitial-1", "rewarded-1", "game-1"}; }

class AdsRun : public ::testing::Test {
 protected:
  Runtime rt;
  std::unique_ptr<AdNetwork> net;
  testkit::LogLines log;

  void SetUp() override {
    ProgressStore::DeleteAll();
    Time::SetTimeScale(1);
    AdSettings::Set(TestIds());
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(std::string(STAGERUSH_SOURCE_DIR) + "/tests/fixtures/scenes/ads", error)) << error;
  }
  void TearDown() override {
    if (net) rt.RemoveSubsystem(net.get());
    net.reset();
    Time::SetTimeScale(1);
  }

  // The network comes first, as the engine's settings initialise the second service at start-up.
  AdNetwork& Network(AdMode mode, AdIds ids = TestIds()) {
    net = std::make_unique<AdNetwork>(mode, std::move(ids));
    rt.AddSubsystem(net.get());
    return *net;
  }
  void Open(int index) {
    std::string error;
    ASSERT_TRUE(rt.OpenScene(index, error)) << error;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // A scene change the game asks for, applied in the next frame.
  void Change(int index) {
    Scenes::Load(index);
    Frames(2);
  }
};

}  // namespace sr::adstest
