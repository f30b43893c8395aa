#pragma once
// The end of a race, as the track triggers and clocks see it, and its outcome as everything
// after the race reads it (best times, ghosts, the verifiers, the test bot). The chapter, rival
// and checkpoint controllers each implement it, so a trigger that finds none on its scene
// simply does nothing.
#include <string_view>

namespace sr {

class Component;

// What a race came to. Filled by its controller: the result and time at the finish (or the
// loss), the payout once it has been paid, a few seconds later for a win.
struct RaceOutcome {
  enum class Result { Racing, Won, Lost };
  Result result = Result::Racing;
  float time = -1;   // s, counted as the race's own panels show it; -1 while racing
  bool paid = false;  // the result's payout is done (a loss is settled at once: it pays nothing)
  int money = 0, gold = 0;  // what the result paid, not counting a checkpoint's bonus on the way

  bool over() const { return result != Result::Racing; }
  bool won() const { return result == Result::Won; }
  bool lost() const { return result == Result::Lost; }
  // Nothing about this race will change any more.
  bool settled() const { return lost() || (won() && paid); }
};

class RaceController {
 public:
  virtual void WinRace() = 0;
  virtual void LoseRace() = 0;
  // Set by the first win or loss; later calls are ignored by the controller.
  virtual bool raceOver() const = 0;

  const RaceOutcome& outcome() const { return outcome_; }

  // The controller behind a component reference, or null when it is none (or empty).
  static RaceController* Of(Component* c);
  // The controller among the components of the scene object named objectName, or null.
  static Component* On(std::string_view objectName);

 protected:
  ~RaceController() = default;
  // Called by the controller at the first end of its race, and when a win has been paid.
  void PublishEnd(bool won, float time);
  void PublishPayout(int money, int gold);

 private:
  RaceOutcome outcome_;
};

}  // namespace sr
