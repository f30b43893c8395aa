#pragma once
// The garage's select buttons for cars 1 to 10: each stores its car as the one the next race
// spawns, when the player owns it.
#include "platform/Component.h"

namespace sr {

class selectCarFromGarage : public Component {
 public:
  static constexpr int kFrameRate = 60;

  void Start() override;
  void Car1select() { Select(1); }
  void Car2select() { Select(2); }
  void Car3select() { Select(3); }
  void Car4select() { Select(4); }
  void Car5select() { Select(5); }
  void Car6select() { Select(6); }
  void Car7select() { Select(7); }
  void Car8select() { Select(8); }
  void Car9select() { Select(9); }
  void Car10select() { Select(10); }

 private:
  static void Select(int car);
};

}  // namespace sr
