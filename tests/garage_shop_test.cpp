// Buying cars, the converter panel, the currency shop and the wallet display.
#include <climits>
#include <string>
#include <vector>

#include "garage/BuyCarSelection.h"
#include "garage/MoneyAndGoldCollection.h"
#include "garage/ShopManagementAxe.h"
#include "platform/ComponentRegistry.h"
#include "progress/StoreKeys.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

// Checks every way the garage and shop spend or show currency. Tests write balances to the
// progress store, press a button handler, and compare the stored balances afterwards, since the
// store and not a component's own copy is what counts. Handlers are mostly called by name through
// the component registry, while locks and labels catch up on the next frame. This price table is
// indexed by car number; slots 0 and 1 are fillers because only cars 2 to 12 are for sale.
constexpr int kPrices[13] = {0, 0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000};

// Goes through the registry, so an unregistered or renamed handler fails the test too. A failed
// ASSERT here leaves only this helper, and the calling test carries on.
void Call(Component& c, const std::string& method) {
  const TypeInfo* type = ComponentRegistry::Get().Find(c.typeName());
  ASSERT_NE(type, nullptr);
  const MethodInfo* m = type->FindMethod(method);
  ASSERT_NE(m, nullptr) << method;
  m->call(c, {});
}

// The two rewind counts live under separate keys and can change independently. Cases fill this
// struct by position, so the field order matters.
struct Wallet { int money, gold, rewind, shopRewinds; };
Wallet Stored() {
  return {ProgressStore::GetInt(kMoney), ProgressStore::GetInt(kGold), ProgressStore::GetInt(kRewind),
          ProgressStore::GetInt(kRewindmanger)};
}
// Overwrites all four balances, so a case in a loop inherits nothing from the one before it.
void Store(Wallet w) {
  ProgressStore::SetInt(kMoney, w.money);
  ProgressStore::SetInt(kGold, w.gold);
  ProgressStore::SetInt(kRewind, w.rewind);
  ProgressStore::SetInt(kRewindmanger, w.shopRewinds);
}
void ExpectWallet(Wallet expect, const std::string& what) {
  Wallet w = Stored();
  EXPECT_EQ(w.money, expect.money) << what;
  EXPECT_EQ(w.gold, expect.gold) << what;
  EXPECT_EQ(w.rewind, expect.rewind) << what;
  EXPECT_EQ(w.shopRewinds, expect.shopRewinds) << what;
}

struct CarShop : RaceScene {
  BuyCarSelection* shop = nullptr;
  SceneObject* converter = nullptr;
  std::vector<SceneObject*> locks, buttons;

  // The garage as the menu carries it: a lock and a price label per car for sale, buy buttons.
  void OpenGarage() {
    converter = Root("Converter", false);
    // The object stays out of the scene until Place, so prices, labels and locks are all wired
    // before the component's start-up code can run. Place takes the object over, and o must not be
    // used after it.
    auto o = Pending("Garage");
    shop = Prepare<BuyCarSelection>(*o);
    for (int car = 2; car <= 12; ++car) {
      SceneObject* lock = Root("Lock" + std::to_string(car));
      locks.push_back(lock);
      // Cars for sale start at 2, so car 2 sits in slot 0 and car 12 in slot 10.
      shop->lockbutton[static_cast<size_t>(car - 2)] = lock;
      shop->textbutton[static_cast<size_t>(car - 2)] = Child(lock, "Price")->AddComponent<TextLabel>();
      // Prices are split over two arrays: cars 2 to 9 fill price slots 0 to 7, cars 10 to 12 fill
      // priceGold slots 0 to 2. Despite the name, the second array is charged in money as well.
      if (car <= 9) shop->price[static_cast<size_t>(car - 2)] = kPrices[car];
      else shop->priceGold[static_cast<size_t>(car - 10)] = kPrices[car];
    }
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(Root("Buy" + std::to_string(i)));
      shop->buybutton.emplace_back(buttons.back());
    }
    shop->convertorpanel = converter;
    Place(std::move(o));
    Frames(1);
  }
  std::vector<int> LockedCars() const {
    std::vector<int> out;
    for (size_t i = 0; i < locks.size(); ++i)
      if (Shown(locks[i])) out.push_back(static_cast<int>(i) + 2);
    return out;
  }
};

TEST_F(CarShop, FreshInstallEveryBuyOpensTheConverterAndEveryConversionDoesNothing) {
  OpenGarage();
  for (int car = 2; car <= 12; ++car) {
    // Hidden again before each press, so every car has to open the converter by itself.
    converter->SetActive(false);
    Call(*shop, "Car" + std::to_string(car));
    EXPECT_TRUE(Shown(converter)) << car;
    EXPECT_EQ(ProgressStore::GetInt(PurchaseKey(car)), 0);
  }
  for (const char* c : {"Convertor1", "Convertor2", "Convertor3", "Convertor4", "Convertor5", "Convertor6",
                        "Convertor7", "Convertory8"})
    Call(*shop, c);
  ExpectWallet({0, 0, 0, 0}, "fresh install");
  Frames(1);
  EXPECT_EQ(LockedCars().size(), 11u);
  for (SceneObject* b : buttons) EXPECT_TRUE(Shown(b));
}

TEST_F(CarShop, PriceLabelsShowEveryPriceInMoney) {
  OpenGarage();
  for (int car = 2; car <= 12; ++car)
    EXPECT_EQ(shop->textbutton[static_cast<size_t>(car - 2)]->text, "$" + std::to_string(kPrices[car]));
}

TEST_F(CarShop, BuyingCarSevenWithExactMoneyLeavesNothingAndUnlocksOnlyCarSeven) {
  OpenGarage();
  // Exactly 6000, which catches a check that demands more than the price. The other balances are
  // nonzero so that an unwanted change to them would show.
  Store({kPrices[7], 40, 2, 3});
  shop->Carbuy(1);
  Call(*shop, "Car7");
  // Ownership is stored as the car's own number under its key, not as a plain 1.
  EXPECT_EQ(ProgressStore::GetInt(PurchaseKey(7)), 7);
  ExpectWallet({0, 40, 2, 3}, "car 7");
  for (SceneObject* b : buttons) EXPECT_FALSE(Shown(b));
  EXPECT_FALSE(Shown(converter));
  // The lock follows from the stored purchase and disappears on the next frame, unlike the buy
  // buttons, which the purchase itself hides.
  Frames(1);
  EXPECT_EQ(LockedCars(), (std::vector<int>{2, 3, 4, 5, 6, 8, 9, 10, 11, 12}));
}

TEST_F(CarShop, CarsTenToTwelveCostMoneyNeverGold) {
  OpenGarage();
  for (int car = 10; car <= 12; ++car) {
    // Car 10 starts with 9005 and must end with 5, with the 500 gold untouched.
    Store({kPrices[car] + 5, 500, 0, 0});
    Call(*shop, "Car" + std::to_string(car));
    ExpectWallet({5, 500, 0, 0}, "car " + std::to_string(car));
    EXPECT_EQ(ProgressStore::GetInt(PurchaseKey(car)), car);
  }
  // Gold alone buys nothing.
  Store({0, 1000000, 0, 0});
  Call(*shop, "Car9");
  EXPECT_TRUE(Shown(converter));
  EXPECT_EQ(ProgressStore::GetInt(PurchaseKey(9)), 0);
}

TEST_F(CarShop, AnOwnedCarIsNotChargedAgain) {
  OpenGarage();
  ProgressStore::SetInt(PurchaseKey(4), 4);
  Frames(1);
  EXPECT_FALSE(Shown(locks[2]));  // owned before the garage opened: gone within a frame
  // Far more than the 3000 the car costs, so an unchanged balance can only mean that the purchase
  // was skipped because the car is owned.
  ProgressStore::SetInt(kMoney, 50000);
  Call(*shop, "Car4");
  EXPECT_EQ(ProgressStore::GetInt(kMoney), 50000);
  EXPECT_FALSE(Shown(converter));
}

TEST_F(CarShop, AnAdRewardPaidWhileTheGarageIsOpenSurvivesAPurchase) {
  ProgressStore::SetInt(kMoney, 1000);
  OpenGarage();
  EXPECT_EQ(shop->money, 1000);
  ProgressStore::SetInt(kMoney, 1000 + 2500);  // a rewarded video pays out meanwhile
  // The shop still remembers 1000 from opening, too little for a 2000 car. Only a purchase that
  // reads the store again sees 3500 and leaves 1500.
  Call(*shop, "Car3");
  EXPECT_EQ(ProgressStore::GetInt(kMoney), 3500 - kPrices[3]);
}

TEST_F(CarShop, ConverterTradesGoldAtItsRatesFromTheStoredWallet) {
  struct Case { const char* op; int gold; Wallet expect; };
  // Each rate is tried with enough gold, and several with one piece too few, which must change
  // nothing. Convertory8 costs 40: 45 gold leaves 5, and 4 rewinds become 14. The shop's own
  // rewind count stays at 3 throughout.
  const Case cases[] = {
      {"Convertor1", 1, {10, 0, 4, 3}},   {"Convertor1", 0, {0, 0, 4, 3}},
      {"Convertor2", 5, {50, 0, 4, 3}},   {"Convertor3", 10, {100, 0, 4, 3}},
      {"Convertor4", 15, {200, 0, 4, 3}}, {"Convertor4", 14, {0, 14, 4, 3}},
      {"Convertor5", 29, {0, 29, 4, 3}},  {"Convertor5", 30, {500, 0, 4, 3}},
      {"Convertor6", 10, {0, 0, 6, 3}},   {"Convertor6", 9, {0, 9, 4, 3}},
      {"Convertor7", 20, {0, 0, 9, 3}},   {"Convertory8", 45, {0, 5, 14, 3}},
  };
  OpenGarage();
  for (const Case& c : cases) {
    Store({0, c.gold, 4, 3});
    Call(*shop, c.op);
    ExpectWallet(c.expect, std::string(c.op) + " with " + std::to_string(c.gold) + " gold");
  }
}

TEST_F(CarShop, BalancesSaturateInsteadOfWrapping) {
  OpenGarage();
  Store({INT_MAX - 100, 45, INT_MAX - 1, 0});
  // Adding 500 would pass INT_MAX by 400, so the money stops at the limit. The gold is still
  // charged in full: 45 less 30, then less 10, leaves 5.
  Call(*shop, "Convertor5");
  Call(*shop, "Convertor6");
  ExpectWallet({INT_MAX, 5, INT_MAX, 0}, "near the top");
}

struct CurrencyShop : RaceScene {
  ShopManagementAxe* shop = nullptr;
  void SetUp() override {
    // The base set-up has to come first, because Make needs its scene.
    RaceScene::SetUp();
    shop = Make<ShopManagementAxe>("Shop", [](ShopManagementAxe&) {});
  }
};

TEST_F(CurrencyShop, StartLogsGoldShopRewindsAndMoney) {
  Store({700, 12, 0, 3});
  LogLines log;
  auto* late = Make<ShopManagementAxe>("LateShop", [](ShopManagementAxe&) {});
  Frames(1);
  EXPECT_EQ(late->GetGoldaccess, 12);
  ASSERT_GE(log.lines().size(), 3u);
  // Only the last three lines are compared, as the shop made in SetUp may write to the same log.
  // The differing rewind counts, 0 and 3, show which of the two is printed.
  const auto& l = log.lines();
  EXPECT_EQ(std::vector<std::string>(l.end() - 3, l.end()), (std::vector<std::string>{"12", "3", "700"}));
}

TEST_F(CurrencyShop, PurchasesTradeGoldAndRewindsAlsoReachTheRaceAllowance) {
  struct Case { const char* op; int gold; Wallet expect; };
  // Unlike the garage's converter, a rewind bought here raises both counts: 2 gold turns 2 and 3
  // into 3 and 4.
  const Case cases[] = {
      {"GetOneRewind", 1, {0, 1, 2, 3}},      {"GetOneRewind", 2, {0, 0, 3, 4}},
      {"GetTwoRewind", 4, {0, 0, 4, 5}},      {"GetThreeRewind", 5, {0, 0, 5, 6}},
      {"Get25Dolloar", 4, {0, 4, 2, 3}},      {"Get25Dolloar", 5, {2500, 0, 2, 3}},
      {"Get60Dollar", 10, {6000, 0, 2, 3}},   {"Get60Dollar", 9, {0, 9, 2, 3}},
  };
  Frames(1);
  for (const Case& c : cases) {
    Store({0, c.gold, 2, 3});
    Call(*shop, c.op);
    ExpectWallet(c.expect, std::string(c.op) + " with " + std::to_string(c.gold) + " gold");
  }
}

struct WalletDisplay : RaceScene {
  MoneyAndGoldCollection* Open() {
    SceneObject* money = Root("Money");
    SceneObject* gold = Root("Gold");
    auto* w = Make<MoneyAndGoldCollection>("Wallet", [&](MoneyAndGoldCollection& c) {
      c.ShowMoney = money->AddComponent<TextLabel>();
      c.ShowGold = gold->AddComponent<TextLabel>();
    });
    Frames(1);
    return w;
  }
};

TEST_F(WalletDisplay, FirstRunSetUpRunsOncePerStore) {
  MoneyAndGoldCollection* w = Open();
  EXPECT_EQ(ProgressStore::GetString(kFirstMoney), "OK");
  EXPECT_EQ(ProgressStore::GetInt(kCarControl), 0);
  EXPECT_EQ(ProgressStore::GetInt(kRewindmanger), 3);
  EXPECT_EQ(w->ShowMoney->text, "0");
  EXPECT_EQ(w->ShowGold->text, "0");
  EXPECT_EQ(ProgressStore::GetInt(kMoney), 0);

  // Neither value is what the first run would write, so a second set-up would show by putting back
  // 0 and 3.
  ProgressStore::SetInt(kCarControl, 2);
  ProgressStore::SetInt(kRewindmanger, 7);
  Open();
  EXPECT_EQ(ProgressStore::GetInt(kCarControl), 2);
  EXPECT_EQ(ProgressStore::GetInt(kRewindmanger), 7);
}

TEST_F(WalletDisplay, AnAdPayoutShowsWithinAFrameAndALaterShopPurchaseKeepsIt) {
  ProgressStore::SetInt(kGold, 5);
  MoneyAndGoldCollection* w = Open();
  auto* shop = Make<ShopManagementAxe>("Shop", [](ShopManagementAxe&) {});
  // Lets the shop start while the store holds no money. A purchase based on a balance remembered
  // from then would end at 2500 and lose the 300; 2800 shows that it adds to the stored value.
  Frames(1);
  ProgressStore::SetInt(kMoney, 300);  // the rewarded video pays
  Frames(1);
  EXPECT_EQ(w->ShowMoney->text, "300");
  shop->Get25Dolloar();
  Frames(1);
  EXPECT_EQ(w->ShowMoney->text, "2800");
  EXPECT_EQ(w->ShowGold->text, "0");
}

}  // namespace
}  // namespace sr::racetest
