#include "garage/TradeNote.h"

#include <cstring>
#include <string>

#include "progress/StoreKeys.h"
#include "shared/Toast.h"

namespace sr {

void SayTrade(bool done, int goldCost, const char* gainKey, int amount) {
  const std::string gold = std::to_string(goldCost) + " gold";
  if (!done) {
    Toast::Say("Not enough gold: " + gold + " needed");
    return;
  }
  const bool money = std::strcmp(gainKey, kMoney) == 0;
  const std::string what = money ? "$" + std::to_string(amount)
                                 : std::to_string(amount) + (amount == 1 ? " rewind" : " rewinds");
  Toast::Say("+" + what + " for " + gold);
}

}  // namespace sr
