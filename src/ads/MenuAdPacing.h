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
  // Asks the mobile SDK for an interstitial now (shown if loaded; the next one is requested).
  static void Interstitial();
};

}  // namespace sr
