/*
 * Each Update turns a two-finger pinch, or otherwise the wheel, into a change of the camera's
 * size. The finger gap before and after the frame's movement gives the direction, and the fingers'
 * relative movement gives the amount.
 */
#include "cameras/ZoomInZoomOut.h"

#include <algorithm>

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"

namespace sr {

void ZoomInZoomOut::Start() { mainCamera = object().GetComponent<Camera>(); }

void ZoomInZoomOut::Update() {
  Camera* cam = mainCamera.get();
  if (!cam) return;
  if (Input::touchCount() == 2) {
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    firstTouchPrevPos = a.position - a.deltaPosition;
    secondTouchPrevPos = b.position - b.deltaPosition;
    touchesPrevPosDifference = Length(firstTouchPrevPos - secondTouchPrevPos);
    touchesCurPosDifference = Length(a.position - b.position);
    // Fingers that each move 10 pixels apart differ by 20, so at speed 0.5 the size drops by 10.
    zoomModifier = Length(a.deltaPosition - b.deltaPosition) * zoomModifierSpeed;
    if (touchesPrevPosDifference > touchesCurPosDifference) cam->orthographicSize += zoomModifier;
    if (touchesPrevPosDifference < touchesCurPosDifference) cam->orthographicSize -= zoomModifier;
  } else if (float wheel = Input::GetAxis("Mouse ScrollWheel"); wheel != 0) {
    cam->orthographicSize -= wheel;  // wheel up zooms in
  }
  // Runs without input too, so a size set elsewhere is also brought into range.
  cam->orthographicSize = std::clamp(cam->orthographicSize, kMinSize, kMaxSize);
}

SR_REGISTER_COMPONENT(ZoomInZoomOut) {}

}  // namespace sr
