#pragma once
// The currency shop: spends gold on rewinds or on money at fixed rates.
#include "platform/Component.h"

namespace sr {

class ShopManagementAxe : public Component {
 public:
  int GetGoldaccess = 0;    // "Gold" as last read
  int GetRewindAccess = 0;  // "Rewindmanger" as last read
  int GetDollorAccess = 0;  // "Money" as last read

  void Start() override;
  void GetOneRewind() { BuyRewinds(2, 1); }
  void GetTwoRewind() { BuyRewinds(4, 2); }
  void GetThreeRewind() { BuyRewinds(5, 3); }
  void Get25Dolloar() { BuyMoney(5, 2500); }
  void Get60Dollar() { BuyMoney(10, 6000); }

 private:
  void BuyRewinds(int goldCost, int rewinds);
  void BuyMoney(int goldCost, int amount);
  void ReadWallet();
};

}  // namespace sr
