#pragma once
// The on-screen rewind control: a hold button that spends one stored rewind per press and
// shows how many are left. It listens to the pointer events of the Button on its own object.
#include "mechanics/TimeBody.h"
#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class RewindButton : public Component {
 public:
  Ref<TimeBody> timebody;
  Ref<TextLabel> RewindText;
  int RewindChance = 0;

  void Awake() override;
  void Start() override;
  void Update();

  void OnPointerDown();
  void OnPointerUp();

 private:
  void FindTimeBody();
  void DeveloperReset();
  bool devReset_ = false;
};

}  // namespace sr
