/*
 * Finds the rear camera inside the player's car, switches it off, and from then on enables it only
 * while the button or key is held. Pointer events just set a flag; Update turns the flag into the
 * camera's state.
 */
#include "cameras/ChangingCamera.h"

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

namespace {
constexpr const char* kPlayerCar = "car1(Clone)";
}

void ChangingCamera::Awake() {
  Button* button = object().GetComponent<Button>();
  if (!button) return;  // a key-only look-back still works
  Ref<ChangingCamera> self(this);
  // The listeners hold a Ref and check it on each call, so an event that comes after this
  // component is gone does nothing.
  button->onPointerDown.AddListener([self] { if (ChangingCamera* c = self.get()) c->OnPointerDown(); });
  button->onPointerUp.AddListener([self] { if (ChangingCamera* c = self.get()) c->OnPointerUp(); });
}

void ChangingCamera::Start() { Access(); }

void ChangingCamera::Access() {
  SceneObject* car = Scenes::Find(kPlayerCar);
  if (!car) return;
  // Takes the first camera that is on. Called again while that camera is off, the search passes
  // over it and the stored reference stays.
  for (Camera* cam : car->GetComponentsInChildren<Camera>())
    if (cam->isActiveAndEnabled()) {
      Backcamera = cam;
      break;
    }
  if (Camera* cam = Backcamera.get()) cam->SetEnabled(false);
}

void ChangingCamera::Update() {
  // The car may be spawned after this control started (a retry or a later spawn).
  if (!Backcamera) Access();
  Camera* cam = Backcamera.get();
  if (!cam) return;
  bool on = pointerdown || Input::GetKey(Key::C);
  if (cam->enabled() != on) cam->SetEnabled(on);
}

SR_REGISTER_COMPONENT(ChangingCamera) {
  r.Field("Backcamera", &ChangingCamera::Backcamera);
  r.Method("Access", &ChangingCamera::Access);
  r.Method("OnPointerDown", &ChangingCamera::OnPointerDown);
  r.Method("OnPointerUp", &ChangingCamera::OnPointerUp);
}

}  // namespace sr
