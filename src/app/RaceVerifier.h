#pragma once
// --verify-races: drives, headless, every level of the level list (reached through the keys its
// buttons store), every free-mode layout and every circuit, with the bot and with the player model, and prints one
// row per race. Fails unless the bot wins every one.
#include <string>

#include "app/Options.h"

namespace sr {

class RaceVerifier {
 public:
  explicit RaceVerifier(Options base) : base_(std::move(base)) {}
  int Run();

  struct Row {
    std::string race, driver, result, time, standing, payout, error;
    bool won = false;
  };

 private:
  Row DriveCourse(int environment, int mode, int level, const std::string& driver) const;
  Row DriveCircuit(int circuit, const std::string& driver) const;

  Options base_;
};

}  // namespace sr
