#pragma once
// Taps and horizontal swipes from the pointer or the first finger: one swipe per drag, flags
// that live for one frame.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace sr {

class Swipe : public Component {
 public:
  static constexpr float kMinSwipe = 125;  // pixels
  Ref<SceneObject> target;  // its x position bounds the swipes

  void Update();
  void Reset();
  Vec2 SwipeDelta() const { return swipeDelta; }
  bool Tap() const { return tap; }
  bool SwipeLeft() const { return swipeLeft; }
  bool SwipeRight() const { return swipeRight; }
  bool SwipeUp() const { return swipeUp; }
  bool SwipeDown() const { return swipeDown; }
  // Each recognised swipe is acted on once, whichever of the reader and this runs first.
  long long frame() const { return frame_; }

 private:
  void Recognise();
  bool tap = false, swipeLeft = false, swipeRight = false, swipeUp = false, swipeDown = false;
  Vec2 startTouch{0, 0};
  Vec2 swipeDelta{0, 0};
  bool isDragging = false;
  long long frame_ = -1;
};

}  // namespace sr
