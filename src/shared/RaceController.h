#pragma once
// The end of a race, as the track triggers and clocks see it. The chapter, rival and checkpoint
// controllers each implement it, so a trigger that finds none on its scene simply does nothing.
namespace sr {

class Component;

class RaceController {
 public:
  virtual void WinRace() = 0;
  virtual void LoseRace() = 0;
  // Set by the first win or loss; later calls are ignored by the controller.
  virtual bool raceOver() const = 0;
  // A won race's time, counted as its win panel shows it, so the best line there agrees;
  // negative for a controller that does not time its race (the best times then count from the
  // scene's start).
  virtual float raceTime() const { return -1.f; }

  // The controller behind a component reference, or null when it is none (or empty).
  static RaceController* Of(Component* c);

 protected:
  ~RaceController() = default;
};

}  // namespace sr
