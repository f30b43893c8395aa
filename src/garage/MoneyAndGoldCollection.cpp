/*
 * Mirrors the stored money and gold into two fields and from there into the labels. Start also
 * seeds the store when the first-run marker is empty. Update repeats the read and the display, so
 * a trade made by the shop shows up without any call between the two.
 */
#include "garage/MoneyAndGoldCollection.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"

namespace sr {

void MoneyAndGoldCollection::Start() {
  Updatefunction();
  FirstTimeInput = ProgressStore::GetString(kFirstMoney);
  // FirstTimeInput keeps the marker as it was read, so it stays empty for the rest of the run that
  // wrote it.
  if (FirstTimeInput.empty()) {
    ProgressStore::SetString(kFirstMoney, kFirstMoneyDone);
    ProgressStore::SetInt(kCarControl, 0);
    ProgressStore::SetInt(kRewindmanger, kFirstRunShopRewinds);
  }
  ShowWallet();
}

void MoneyAndGoldCollection::Update() {
  Updatefunction();
  ShowWallet();
}

void MoneyAndGoldCollection::Updatefunction() {
  money = ProgressStore::GetInt(kMoney);
  Gold = ProgressStore::GetInt(kGold);
}

void MoneyAndGoldCollection::ShowWallet() {
  if (TextLabel* l = ShowMoney.get()) l->SetText(std::to_string(money));
  if (TextLabel* l = ShowGold.get()) l->SetText(std::to_string(Gold));
}

SR_REGISTER_COMPONENT(MoneyAndGoldCollection) {
  r.Field("ShowMoney", &MoneyAndGoldCollection::ShowMoney);
  r.Field("ShowGold", &MoneyAndGoldCollection::ShowGold);
  r.Field("money", &MoneyAndGoldCollection::money);
  r.Field("Gold", &MoneyAndGoldCollection::Gold);
  r.Field("FirstTimeInput", &MoneyAndGoldCollection::FirstTimeInput);
  r.Method("Updatefunction", &MoneyAndGoldCollection::Updatefunction);
}

}  // namespace sr
