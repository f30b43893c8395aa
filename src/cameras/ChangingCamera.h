#pragma once
// The look-back control: while its button is held (or C is held) the rear camera of the
// player's car draws over the race view.
#include "platform/Camera.h"
#include "platform/Component.h"

namespace sr {

class ChangingCamera : public Component {
 public:
  Ref<Camera> Backcamera;

  void Awake() override;
  void Start() override;
  void Update();
  void Access();
  void OnPointerDown() { pointerdown = true; }
  void OnPointerUp() { pointerdown = false; }
  bool held() const { return pointerdown; }

 private:
  bool pointerdown = false;
};

}  // namespace sr
