#pragma once
// The wallet display: money and gold held, rewritten every frame from the store. Its first
// start on a fresh store is also the game's first-run set-up.
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class MoneyAndGoldCollection : public Component {
 public:
  static constexpr int kFirstRunShopRewinds = 3;

  Ref<TextLabel> ShowMoney;
  Ref<TextLabel> ShowGold;
  int money = 0;
  int Gold = 0;
  std::string FirstTimeInput;

  void Start() override;
  void Update();
  void Updatefunction();

 private:
  void ShowWallet();
};

}  // namespace sr
