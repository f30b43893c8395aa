#pragma once
// A race clock that passed checkpoints extend. The checkpoint race's countdown implements it.
namespace sr {

class Component;

class RaceClock {
 public:
  virtual void AddSeconds(int seconds) = 0;

  // The clock behind a component reference, or null when it is none (or empty).
  static RaceClock* Of(Component* c);

 protected:
  ~RaceClock() = default;
};

}  // namespace sr
