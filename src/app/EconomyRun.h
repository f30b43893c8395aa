#pragma once
// The economy, played through: a player who wins the chapter stages in order, then the
// checkpoint levels and the circuits, and replays that list, spending after every race as a
// player would (gold to money at the shop's best rate, then the cheapest car not yet owned,
// which becomes the car driven). Prints the play time at each car purchase and flags dead ends:
// a race that cannot be won, a pass of the list that pays nothing, or the time cap reached.
#include <string>
#include <vector>

#include "app/Options.h"

namespace sr {

class GameSession;

class EconomyRun {
 public:
  explicit EconomyRun(Options options);
  int Run();  // exit code: 0 when every car was bought without a dead end

 private:
  struct Race {
    std::string label;
    std::string group;  // races unlocked one after another: chapter, levels, circuits
    std::string scene;
    int stage = 0;     // chapter stage, or the rival circuit's stage number
    int level = 0;     // checkpoint level of the level list
  };
  struct Result {
    bool ran = false;   // the scene has a race controller
    bool paid = false;  // won: every win pays gold
    double seconds = 0;
    int money = 0, gold = 0;  // paid by the race
  };

  std::vector<Race> RaceList(GameSession& session) const;
  Result Drive(GameSession& session, const Race& race);
  void Spend(GameSession& session, const std::string& after);
  bool OpenScene(GameSession& session, const std::string& scene);
  std::string Clock(double seconds) const;

  Options options_;
  bool shortRun_ = false;
  double playSeconds_ = 0;
  int bought_ = 0;
  std::vector<std::string> deadEnds_;
};

}  // namespace sr
