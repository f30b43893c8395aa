#include "garage/BuyCarSelection.h"

#include <string>

#include "garage/StoredBalance.h"
#include "garage/TradeNote.h"
#include "garage/Visibility.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "progress/OwnedCars.h"
#include "progress/StoreKeys.h"
#include "shared/Toast.h"

namespace sr {

namespace {
size_t Slot(int car) { return static_cast<size_t>(car - BuyCarSelection::kFirstForSale); }
}  // namespace

void BuyCarSelection::Start() {
  ReadWallet();
  PriceText();
}

// Other code can change the stored balances while the garage is open, so a decision should not
// rest on older copies.
void BuyCarSelection::ReadWallet() {
  RewindChance = ProgressStore::GetInt(kRewind);
  money = ProgressStore::GetInt(kMoney);
  Gold = ProgressStore::GetInt(kGold);
}

// Prices sit in two arrays with different starting cars: car 9 reads price[7], car 10 reads
// priceGold[0] and car 12 priceGold[2].
int BuyCarSelection::PriceOf(int car) const {
  if (car >= 2 && car <= 9) return price[static_cast<size_t>(car - 2)];
  if (car >= 10 && car <= 12) return priceGold[static_cast<size_t>(car - 10)];
  return 0;
}

bool BuyCarSelection::Owned(int car) { return OwnedCars::Owns(car); }

void BuyCarSelection::PriceText() {
  for (int car = kFirstForSale; car <= kLastForSale; ++car)
    if (TextLabel* label = textbutton[Slot(car)].get()) label->SetText("$" + std::to_string(PriceOf(car)));
}

// Locks are only ever hidden here, never shown, so an unowned car's lock keeps the state the scene
// gave it. A car just bought loses its lock on the next call, which is why BuyCar doesn't touch
// it.
void BuyCarSelection::Update() {
  for (int car = kFirstForSale; car <= kLastForSale; ++car) {
    purchase[Slot(car)] = ProgressStore::GetInt(PurchaseKey(car));
    if (purchase[Slot(car)] == car) garage::SetShown(lockbutton[Slot(car)], false);
  }
}

void BuyCarSelection::BuyCar(int car) {
  ReadWallet();
  // Ownership is for good: a second press on an owned car must not take the money again.
  if (Owned(car)) {
    Log::Write("car already owned ", car);
    return;
  }
  int cost = PriceOf(car);
  if (money < cost) {
    Toast::Say("Not enough money: $" + std::to_string(cost - money) + " short");
    garage::SetShown(convertorpanel, true);
    return;
  }
  money -= cost;
  ProgressStore::SetInt(PurchaseKey(car), car);
  Carbuybuttonhide();
  ProgressStore::SetInt(kMoney, money);
  Toast::Say("Car " + std::to_string(car) + " is yours: $" + std::to_string(cost) + " paid");
}

// Shows the buy button at this index and hides the rest. The index counts from 0 in buybutton, and
// one outside the list hides them all.
void BuyCarSelection::Carbuy(int car) {
  for (size_t i = 0; i < buybutton.size(); ++i) garage::SetShown(buybutton[i], static_cast<int>(i) == car);
}

void BuyCarSelection::Carbuybuttonhide() {
  for (auto& b : buybutton) garage::SetShown(b, false);
}

void BuyCarSelection::Convert(int goldCost, Gain gain, int amount) {
  ReadWallet();
  const char* key = gain == kMoneyGain ? kMoney : kRewind;
  const bool done = StoredBalance::Trade(kGold, goldCost, key, amount);
  SayTrade(done, goldCost, key, amount);
  if (!done) return;
  ReadWallet();
}

SR_REGISTER_COMPONENT(BuyCarSelection) {
  r.Field("buybutton", &BuyCarSelection::buybutton);
  r.Numbered("car", &BuyCarSelection::lockbutton, BuyCarSelection::kFirstForSale, "lockbutton");
  r.Numbered("car", &BuyCarSelection::textbutton, BuyCarSelection::kFirstForSale, "textbutton");
  // The number given is the first car of the array and must agree with PriceOf: 2 for price, 10
  // for priceGold.
  r.Numbered("car", &BuyCarSelection::price, 2, "price");
  r.Numbered("car", &BuyCarSelection::priceGold, 10, "priceGold");
  r.Field("money", &BuyCarSelection::money);
  r.Field("Gold", &BuyCarSelection::Gold);
  r.Field("RewindChance", &BuyCarSelection::RewindChance);
  r.Field("convertorpanel", &BuyCarSelection::convertorpanel);
  r.Method("Car2", &BuyCarSelection::Car2);
  r.Method("Car3", &BuyCarSelection::Car3);
  r.Method("Car4", &BuyCarSelection::Car4);
  r.Method("Car5", &BuyCarSelection::Car5);
  r.Method("Car6", &BuyCarSelection::Car6);
  r.Method("Car7", &BuyCarSelection::Car7);
  r.Method("Car8", &BuyCarSelection::Car8);
  r.Method("Car9", &BuyCarSelection::Car9);
  r.Method("Car10", &BuyCarSelection::Car10);
  r.Method("Car11", &BuyCarSelection::Car11);
  r.Method("Car12", &BuyCarSelection::Car12);
  r.Method("Carbuy", &BuyCarSelection::Carbuy);
  r.Method("Carbuybuttonhide", &BuyCarSelection::Carbuybuttonhide);
  r.Method("PriceText", &BuyCarSelection::PriceText);
  r.Method("Convertor1", &BuyCarSelection::Convertor1);
  r.Method("Convertor2", &BuyCarSelection::Convertor2);
  r.Method("Convertor3", &BuyCarSelection::Convertor3);
  r.Method("Convertor4", &BuyCarSelection::Convertor4);
  r.Method("Convertor5", &BuyCarSelection::Convertor5);
  r.Method("Convertor6", &BuyCarSelection::Convertor6);
  r.Method("Convertor7", &BuyCarSelection::Convertor7);
  r.Method("Convertory8", &BuyCarSelection::Convertory8);
}

}  // namespace sr
