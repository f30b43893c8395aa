#pragma once
// --verify-races: drives, headless, every level of the level list (reached through the keys its
// buttons store), every free-mode layout and every circuit, with the bot and with the player
// model, and prints one row per race; then the same races (a place's first level only) with each
// driver that tries to win without racing (AdversaryDriver). Fails unless the bot wins every race
// and no such driver wins one or is paid more than a loss pays.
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
    int money = 0, gold = 0;  // the store starts empty: all the race paid
    int lossPays = 0;         // the most money a lost race can pay: its checkpoints' bonuses
  };

 private:
  Row DriveCourse(int environment, int mode, int level, const std::string& driver) const;
  Row DriveCircuit(int circuit, const std::string& driver) const;

  Options base_;
};

}  // namespace sr
