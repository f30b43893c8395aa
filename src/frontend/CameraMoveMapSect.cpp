/*
 * Turns a held arrow into camera steps. The pointer handlers and Press only set the pressing flag;
 * while it is set, Update compares the position of cameratrans with the bound for this arrow's
 * direction and asks the MapCameraControl for one step per call.
 */
#include "frontend/CameraMoveMapSect.h"

#include "frontend/MapCameraControl.h"
#include "platform/ComponentRegistry.h"
#include "platform/Transform.h"

namespace sr {

void CameraMoveMapSect::OnPointerDown() { pressing = true; }
void CameraMoveMapSect::OnPointerUp() { pressing = false; }
void CameraMoveMapSect::Press(int pressed) { pressing = pressed != 0; }
// A hidden arrow gets no pointer-up: let go of it here, or the map would drift on.
void CameraMoveMapSect::OnDisable() { pressing = false; }

void CameraMoveMapSect::Update() {
  MapCameraControl* camera = mapp.get();
  SceneObject* at = cameratrans.get();
  if (!pressing || !camera || !at) return;
  const Vec3 p = at->transform().position();
  // Each direction tests its own bound only, so a camera that has overshot can come back: at z =
  // 90.3 UP is refused but DOWN still steps. A value outside the enum matches no case and moves
  // nothing.
  switch (static_cast<pressbutton>(pressbuttonsection)) {
    case pressbutton::UP:
      if (p.z <= kTop) camera->upbuttonFix();
      break;
    case pressbutton::DOWN:
      if (p.z >= kBottom) camera->downbuttonFix();
      break;
    case pressbutton::RIGHT:
      if (p.x <= kRight) camera->rightbuttonFix();
      break;
    case pressbutton::LEFT:
      if (p.x >= kLeft) camera->leftbuttonFix();
      break;
  }
}

SR_REGISTER_COMPONENT(CameraMoveMapSect) {
  r.Field("pressbuttonsection", &CameraMoveMapSect::pressbuttonsection);
  r.Field("mapp", &CameraMoveMapSect::mapp);
  r.Field("cameratrans", &CameraMoveMapSect::cameratrans);
  r.Field("pressing", &CameraMoveMapSect::pressing);
  r.Method("OnPointerDown", &CameraMoveMapSect::OnPointerDown);
  r.Method("OnPointerUp", &CameraMoveMapSect::OnPointerUp);
  r.Method("Press", &CameraMoveMapSect::Press);
}

}  // namespace sr
