#include "garage/ShopManagementAxe.h"

#include "garage/StoredBalance.h"
#include "platform/ComponentRegistry.h"
#include "garage/TradeNote.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

void ShopManagementAxe::Start() {
  ReadWallet();
  Log::Write("", GetGoldaccess);
  Log::Write("", GetRewindAccess);
  Log::Write("", GetDollorAccess);
}

void ShopManagementAxe::ReadWallet() {
  GetRewindAccess = ProgressStore::GetInt(kRewindmanger);
  GetGoldaccess = ProgressStore::GetInt(kGold);
  GetDollorAccess = ProgressStore::GetInt(kMoney);
}

void ShopManagementAxe::BuyRewinds(int goldCost, int rewinds) {
  ReadWallet();
  const bool done = StoredBalance::Trade(kGold, goldCost, kRewindmanger, rewinds);
  SayTrade(done, goldCost, kRewindmanger, rewinds);
  if (!done) return;
  // The shop's own counter is read by no race: what the player paid for must also reach the
  // allowance the race's rewind button spends.
  StoredBalance::Add(kRewind, rewinds);
  ReadWallet();
}

void ShopManagementAxe::BuyMoney(int goldCost, int amount) {
  ReadWallet();
  const bool done = StoredBalance::Trade(kGold, goldCost, kMoney, amount);
  SayTrade(done, goldCost, kMoney, amount);
  if (done) ReadWallet();
}

SR_REGISTER_COMPONENT(ShopManagementAxe) {
  r.Field("GetGoldaccess", &ShopManagementAxe::GetGoldaccess);
  r.Field("GetRewindAccess", &ShopManagementAxe::GetRewindAccess);
  r.Field("GetDollorAccess", &ShopManagementAxe::GetDollorAccess);
  r.Method("GetOneRewind", &ShopManagementAxe::GetOneRewind);
  r.Method("GetTwoRewind", &ShopManagementAxe::GetTwoRewind);
  r.Method("GetThreeRewind", &ShopManagementAxe::GetThreeRewind);
  r.Method("Get25Dolloar", &ShopManagementAxe::Get25Dolloar);
  r.Method("Get60Dollar", &ShopManagementAxe::Get60Dollar);
}

}  // namespace sr
