#pragma once
// The garage's car shop: price labels, lock objects of unowned cars, buying cars 2 to 12 with
// money, and the converter panel that turns gold into money or race rewinds.
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "progress/StoreKeys.h"

namespace sr {

class BuyCarSelection : public Component {
 public:
  static constexpr int kFirstForSale = 2;
  static constexpr int kLastForSale = kCarCount;
  static constexpr int kForSale = kLastForSale - kFirstForSale + 1;

  std::vector<Ref<SceneObject>> buybutton;
  std::array<Ref<SceneObject>, kForSale> lockbutton{};  // car2lockbutton .. car12lockbutton
  std::array<Ref<TextLabel>, kForSale> textbutton{};    // car2textbutton .. car12textbutton
  std::array<int, 8> price{};                           // car2price .. car9price
  std::array<int, 3> priceGold{};  // car10priceGold .. car12priceGold: money too, despite the name
  int money = 0;
  int Gold = 0;
  int RewindChance = 0;
  Ref<SceneObject> convertorpanel;

  void Start() override;
  void Update();

  void Car2() { BuyCar(2); }
  void Car3() { BuyCar(3); }
  void Car4() { BuyCar(4); }
  void Car5() { BuyCar(5); }
  void Car6() { BuyCar(6); }
  void Car7() { BuyCar(7); }
  void Car8() { BuyCar(8); }
  void Car9() { BuyCar(9); }
  void Car10() { BuyCar(10); }
  void Car11() { BuyCar(11); }
  void Car12() { BuyCar(12); }
  void Carbuy(int car);
  void Carbuybuttonhide();
  void PriceText();

  void Convertor1() { Convert(1, kMoneyGain, 10); }
  void Convertor2() { Convert(5, kMoneyGain, 50); }
  void Convertor3() { Convert(10, kMoneyGain, 100); }
  void Convertor4() { Convert(15, kMoneyGain, 200); }
  void Convertor5() { Convert(30, kMoneyGain, 500); }
  void Convertor6() { Convert(10, kRewindGain, 2); }
  void Convertor7() { Convert(20, kRewindGain, 5); }
  void Convertory8() { Convert(40, kRewindGain, 10); }

  // Price of car 2 to 12 as the scene set it; 0 for any other car.
  int PriceOf(int car) const;
  static bool Owned(int car);

 private:
  enum Gain { kMoneyGain, kRewindGain };
  void BuyCar(int car);
  void Convert(int goldCost, Gain gain, int amount);
  void ReadWallet();

  std::array<int, kForSale> purchase{};  // purchase2 .. purchase12, as last read
};

}  // namespace sr
