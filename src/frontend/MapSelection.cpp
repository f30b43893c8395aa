#include "frontend/MapSelection.h"

#include "frontend/MappingManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"
#include "shared/SceneLinks.h"

namespace sr {

void MapSelection::Start() {
  mappingmanager = object().GetComponent<MappingManager>();
  // Only the value 1 takes the shortcut, and it is reset below so that it works once.
  if (ProgressStore::GetInt(kDirectNext) != 1) return;
  // Back from a won stage: straight onto the environment's panel.
  ProgressStore::SetInt(kDirectNext, 0);
  Hidetheobject();
  const int location = ProgressStore::GetInt(kLocation);
  // Sets the covers and markers for the stored location before its panel is shown.
  if (MappingManager* m = mappingmanager.get()) m->UnlockingThestage();
  ShowPanel(location);
  SetShown(mapselective, false);
  SetShown(startingmode, false);
}

void MapSelection::ShowPanel(int environment) {
  // Environments count from 1 and panels from 0, so environment 3 opens entry 2; a number without
  // a panel is only logged.
  if (environment < 1 || environment > static_cast<int>(levelDesign.size())) {
    Log::Write("no stage panel for environment", environment);
    return;
  }
  SetShown(levelDesign[environment - 1], true);
}

void MapSelection::FreemodeButton() {
  SetShown(startingmode, false);
  ProgressStore::SetInt(kPlayerMode, 1);
}

void MapSelection::CarrerButton() {
  SetShown(startingmode, false);
  ProgressStore::SetInt(kPlayerMode, 2);
}

void MapSelection::Backfromsttt() { SetShown(startingmode, true); }

void MapSelection::Environmentselect(int Env) {
  if (ProgressStore::GetInt(kPlayerMode) == 1) {
    Scenes::Load(Env + 1);
    return;
  }
  Hidetheobject();
  ProgressStore::SetInt(kLocation, Env);
  // The panel shows where the player stands now, not the covers as the scene left them.
  if (MappingManager* m = mappingmanager.get()) m->UnlockingThestage();
  ShowPanel(Env);
}

void MapSelection::BackButtonProcess() {
  for (const Ref<SceneObject>& o : hidingobject) {
    SetShown(o, false);
    // Shown after each object is hidden, so it ends up visible even if it is itself in the list.
    SetShown(mapselective, true);
  }
}

void MapSelection::Hidetheobject() {
  for (const Ref<SceneObject>& o : gamehideobject) SetShown(o, false);
}

SR_REGISTER_COMPONENT(MapSelection) {
  r.Field("startingmode", &MapSelection::startingmode);
  r.Field("mapselective", &MapSelection::mapselective);
  r.Field("levelDesign", &MapSelection::levelDesign);
  r.Field("gamehideobject", &MapSelection::gamehideobject);
  r.Field("hidingobject", &MapSelection::hidingobject);
  r.Method("FreemodeButton", &MapSelection::FreemodeButton);
  r.Method("CarrerButton", &MapSelection::CarrerButton);
  r.Method("Backfromsttt", &MapSelection::Backfromsttt);
  r.Method("Environmentselect", &MapSelection::Environmentselect);
  r.Method("BackButtonProcess", &MapSelection::BackButtonProcess);
  r.Method("Hidetheobject", &MapSelection::Hidetheobject);
}

}  // namespace sr
