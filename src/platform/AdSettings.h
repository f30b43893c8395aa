#pragma once
// The publisher account's ad identifiers. They are settings, not code: the engine reads them
// from ads.json beside the build list (docs/ads.md) before the first scene is created.
#include <string>

namespace sr {

struct AdIds {
  std::string appId;           // the mobile SDK's app id
  std::string bannerId;        // its three ad units
  std::string interstitialId;
  std::string rewardedId;
  std::string gameId;          // the second service's game id
};

class AdSettings {
 public:
  // Empty strings until the engine has read the file.
  static const AdIds& ids() { return ids_; }
  static void Set(AdIds ids) { ids_ = std::move(ids); }

 private:
  static inline AdIds ids_;
};

}  // namespace sr
