#include "cameras/SwipeTest.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sr {

namespace {
constexpr float kMoveSpeed = 30;  // world units per second
}

void SwipeTest::Update() {
  Swipe* s = swipeControls.get();
  SceneObject* p = player.get();
  if (!s || !p) return;
  // Read the detector once per frame of its own: if it ran after us last frame, its flags are
  // this frame's news now, and they must not count twice.
  if (s->frame() != seenFrame_) {
    seenFrame_ = s->frame();
    if (s->SwipeLeft()) desiredPosition = desiredPosition + Vec3{-1, 0, 0};
    if (s->SwipeRight()) desiredPosition = desiredPosition + Vec3{1, 0, 0};
    if (s->SwipeUp()) desiredPosition = desiredPosition + Vec3{0, 0, 1};
    if (s->SwipeDown()) desiredPosition = desiredPosition + Vec3{0, 0, -1};
  }
  Vec3 goal = desiredPosition * speed;
  Vec3 at = p->transform().position();
  Vec3 d = goal - at;
  float step = kMoveSpeed * Time::deltaTime();
  float len = Length(d);
  p->transform().SetPosition(len <= step ? goal : at + d * (step / len));
}

SR_REGISTER_COMPONENT(SwipeTest) {
  r.Field("swipeControls", &SwipeTest::swipeControls);
  r.Field("player", &SwipeTest::player);
  r.Field("speed", &SwipeTest::speed);
}

}  // namespace sr
