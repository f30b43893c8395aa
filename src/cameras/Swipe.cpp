/*
 * Each Update clears the flags, follows the press of the mouse or first finger, measures the drag
 * from its start and hands it to Recognise. A drag longer than kMinSwipe ends in Reset, so holding
 * on gives no second swipe until a new press.
 */
#include "cameras/Swipe.h"

#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sr {

// The flags stay as they are, so a swipe Recognise has just found can still be read after it
// resets the drag.
void Swipe::Reset() {
  startTouch = {0, 0};
  swipeDelta = {0, 0};
  isDragging = false;
}

void Swipe::Update() {
  frame_ = Time::frameCount();
  tap = swipeLeft = swipeRight = swipeUp = swipeDown = false;
  if (Input::GetMouseButtonDown(0)) {
    tap = isDragging = true;
    startTouch = Input::mousePosition();
  } else if (Input::GetMouseButtonUp(0)) {
    Reset();
  }
  if (Input::touchCount() > 0) {
    Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began) {
      tap = isDragging = true;
      startTouch = t.position;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Reset();
    }
  }
  swipeDelta = {0, 0};
  if (isDragging) {
    if (Input::touchCount() > 0) swipeDelta = Input::GetTouch(0).position - startTouch;
    else if (Input::GetMouseButton(0)) swipeDelta = Input::mousePosition() - startTouch;
  }
  Recognise();
}

void Swipe::Recognise() {
  // Length counts in both directions: a drag of (100, 80) is about 128 pixels long and passes.
  if (Length(swipeDelta) <= kMinSwipe) return;
  float x = swipeDelta.x, y = swipeDelta.y;
  if (std::fabs(x) > std::fabs(y)) {
    float tx = target ? target->transform().position().x : 0;
    if (x < 0 && tx <= 300) {
      Log::Write("right ");
      swipeRight = true;
    } else if (tx >= -10) {
      swipeLeft = true;
    }
  }
  Reset();
}

SR_REGISTER_COMPONENT(Swipe) {
  r.Field("target", &Swipe::target);
  r.Method("Reset", &Swipe::Reset);
}

}  // namespace sr
