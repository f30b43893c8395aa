#pragma once
// Finish of a chapter stage. The chapter race controller is never called by a trigger: the scene
// binds this finish's event to its WintheGame (and anything else the finish should start).
#include "platform/Component.h"
#include "platform/Event.h"

namespace sr {

class StageFinishTrigger : public Component {
 public:
  Event onFinish;

  void OnTriggerEnter(Collider& other) override;

  bool finished() const { return finished_; }

 private:
  bool finished_ = false;
};

}  // namespace sr
