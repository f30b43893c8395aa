#pragma once
// Changes to the wallets and counters kept in the store ("Money", "Gold", "Rewind",
// "Rewindmanger"). Each change reads the stored value at that moment, so whatever another panel
// or an ad paid meanwhile is kept, and saturates at the largest int instead of wrapping.
namespace sr {

class StoredBalance {
 public:
  // Adds amount (>= 0) to the stored value under key.
  static void Add(const char* key, int amount);
  // Takes cost from payKey when it holds at least cost, storing payKey first and then the gain
  // under gainKey, as every trade in the game does. False, and nothing stored, when it is short.
  static bool Trade(const char* payKey, int cost, const char* gainKey, int gain);
};

}  // namespace sr
