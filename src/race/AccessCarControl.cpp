#include "race/AccessCarControl.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"

namespace sr {

void AccessCarControl::Awake() { FindPlayerCar(); }

void AccessCarControl::Start() {
  // Again here: the spawner may have been created after this component.
  FindPlayerCar();
  controlselction = ProgressStore::GetInt(kCarControl);
}

void AccessCarControl::FindPlayerCar() {
  SceneObject* player = Scenes::FindWithTag("Player");
  // The tag also sits on the car's collider child; the controller is on the root.
  if (player) carcontrol = player->GetComponentInParent<VehicleController>();
}

SR_REGISTER_COMPONENT(AccessCarControl) { r.Field("carcontrol", &AccessCarControl::carcontrol); }

}  // namespace sr
