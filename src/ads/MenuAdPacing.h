#pragma once
// The menu's interstitial pacing, for UIManager: adsCallTime() is Count(), and AboutUs()
// calls Count() and then Interstitial().
namespace sr {

class MenuAdPacing {
 public:
  static constexpr int kPressesPerAd = 8;

  // One counted press: "AdsManagerCall" goes up by one; the eighth press asks for an
  // interstitial instead and stores 0. The count lives in the store, so it survives restarts.
  static void Count();
  // ABOUT's interstitial: shown if loaded and none has been shown from ABOUT this session
  // (a player reading about the game twice sees one ad, not two).
  static void Interstitial();
};

}  // namespace sr
