#pragma once
// The ads the local network has to show: cards that promote the game's own content. Banners,
// interstitials and videos take them in turn.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sr {

struct HouseCreative {
  std::string title;
  std::string line;
  std::string action;  // the card's call to action
  std::string sprite;  // a UI icon name
  Color top, bottom;   // the card's gradient
};

const std::vector<HouseCreative>& HouseCreatives();

}  // namespace sr
