#pragma once
// Engine services plugged into the frame loop (physics, input, UI, audio, rendering, the store).
// The runtime calls each hook at its place in the frame order (docs/frame-order.md).

namespace sr {

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeforeSceneUnload() {}   // the active scene is about to be destroyed whole
  virtual void AfterSceneLoad() {}      // a new scene has been created and enabled
  virtual void PollInput() {}           // step 2
  virtual void PhysicsStep(float /*dt*/) {}  // step 3, after the components' FixedUpdate, per fixed step
  virtual void DeliverContacts() {}     // step 3, after each PhysicsStep
  virtual void DeliverUiEvents() {}     // step 4, after Start and before Update
  virtual void Render() {}              // step 7
  virtual void EndFrame() {}            // step 8, after removals (store flush, input edges)
};

}  // namespace sr
