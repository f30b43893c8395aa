#pragma once
// A trigger volume whose entries and exits the scene binds to methods: the chapter stage's
// finish line raises onEnter for the player's car, bound to the chapter controller's
// WintheGame, since no component of the chapter race calls the controller itself.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace sr {

class TriggerEvents : public Component {
 public:
  std::string tagFilter;  // the entering collider's tag; empty: any collider
  // A finish line: only a car that has driven its course up to here counts (see CourseProgress).
  bool drivenTo = false;
  Event onEnter;
  Event onExit;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  int entries() const { return entries_; }

 private:
  bool Passes(const Collider& other) const;

  int entries_ = 0;
};

}  // namespace sr
