#pragma once
// Slow motion with a camera overlay when the player's car touches a police or rival car.
#include <string>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class OnPlayerColliderEfffect : public Component {
 public:
  static constexpr float kSlowScale = 0.5f;
  Ref<SceneObject> cameraFx;
  // A car template can't point into the scene: the overlay is found by path when unset.
  std::string cameraFxPath;

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void ResetCameraAng();
  bool slowed() const { return active_; }

 private:
  void SlowDown(float seconds);
  bool active_ = false;
  float restoreTo_ = 1;
};

}  // namespace sr
