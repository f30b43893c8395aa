#pragma once
// The second ad service: video placements with a result callback. The engine initialises it
// with the game id of the ad settings before the first scene starts; the game only asks it.
#include <functional>
#include <string>

namespace sr {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class VideoAds {
 public:
  static constexpr const char* kDefaultPlacement = "video";

  // Whether the default placement has a video to show now.
  static bool IsReady();
  // The default placement, with no options: nobody hears how it ends.
  static void Show();
  // A named placement; the callback gets failed, skipped or finished when it is over.
  static void Show(const std::string& placementId, const ShowOptions& options);
};

}  // namespace sr
