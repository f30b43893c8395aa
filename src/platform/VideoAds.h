#pragma once
// The second ad service: video placements with a result callback. The engine initialises it
// with the game id of the ad settings before the first scene starts; the game only asks it.
#include <functional>
#include <string>

namespace sr {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
  // What the video pays the player who watches it to the end, in words ("50 money"), shown on
  // it; empty when it pays nothing.
  std::string reward;
  // The player pressed for this video (a reward offer): it shows at once and closes at any
  // time. Any other video waits until the screen under it has been read and can be closed
  // after a few seconds.
  bool asked = false;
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
