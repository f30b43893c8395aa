#pragma once
// Which garage cars the player owns: car 1 always, car N of 2 to 12 once "Purchase N" holds N.
namespace sr {

class OwnedCars {
 public:
  static bool Owns(int car);
  // The best car owned: the cars' numbers rise with their price and their pace.
  static int Best();
};

}  // namespace sr
