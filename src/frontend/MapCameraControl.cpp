#include "frontend/MapCameraControl.h"

#include "frontend/CameraMoveMapSect.h"

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sr {

void MapCameraControl::Start() { tracked = transform().position(); }

void MapCameraControl::Step(float dx, float dz) {
  // Scaled by frame time: at a panspeed of 20, a frame of 0.05 s moves 1 unit.
  const float d = panspeed * Time::deltaTime();
  tracked.x += dx * d;
  tracked.z += dz * d;
  transform().SetPosition(tracked);
}

// The keys keep to the arrows' bounds, tested the same way before each step, so neither leads
// out over empty ground.
void MapCameraControl::Update() {
  using Arrow = CameraMoveMapSect;
  tracked = transform().position();
  if (Input::GetKey(Key::W) && tracked.z <= Arrow::kTop) Step(0, 1);
  if (Input::GetKey(Key::S) && tracked.z >= Arrow::kBottom) Step(0, -1);
  if (Input::GetKey(Key::D) && tracked.x <= Arrow::kRight) Step(1, 0);
  if (Input::GetKey(Key::A) && tracked.x >= Arrow::kLeft) Step(-1, 0);
}

void MapCameraControl::upbuttonFix() { Step(0, 1); }
void MapCameraControl::downbuttonFix() { Step(0, -1); }
void MapCameraControl::rightbuttonFix() { Step(1, 0); }
void MapCameraControl::leftbuttonFix() { Step(-1, 0); }

SR_REGISTER_COMPONENT(MapCameraControl) {
  r.Field("panspeed", &MapCameraControl::panspeed);
  r.Method("upbuttonFix", &MapCameraControl::upbuttonFix);
  r.Method("downbuttonFix", &MapCameraControl::downbuttonFix);
  r.Method("rightbuttonFix", &MapCameraControl::rightbuttonFix);
  r.Method("leftbuttonFix", &MapCameraControl::leftbuttonFix);
}

}  // namespace sr
