#pragma once
// How the local ad network behaves, chosen with --ads. Every mode but house is deterministic.
#include <string_view>

namespace sr {

enum class AdMode {
  Off,    // nothing ever loads: no banner, no interstitial, both videos unavailable
  Watch,  // every load succeeds at once; every ad closes itself, videos after playing to the end
  Skip,   // loads succeed at once; videos are closed after 1 s, interstitials once they may be
  Fail,   // every load fails with a message
  House,  // loads take about a second and the player decides
};

bool ParseAdMode(std::string_view text, AdMode& out);
const char* AdModeName(AdMode mode);

}  // namespace sr
