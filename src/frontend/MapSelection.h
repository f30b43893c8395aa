#pragma once
// The map's mode choice (free mode or career), environment choice and back operations.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class MappingManager;

class MapSelection : public Component {
 public:
  Ref<SceneObject> startingmode;
  Ref<SceneObject> mapselective;
  std::vector<Ref<SceneObject>> levelDesign;     // stage panels, entry N - 1 for environment N
  std::vector<Ref<SceneObject>> gamehideobject;  // hidden when a stage panel opens
  std::vector<Ref<SceneObject>> hidingobject;    // hidden by the back operation

  void Start() override;

  void FreemodeButton();
  void CarrerButton();
  void Backfromsttt();
  void Environmentselect(int Env);
  void BackButtonProcess();
  void Hidetheobject();

 private:
  void ShowPanel(int environment);

  Ref<MappingManager> mappingmanager;
};

}  // namespace sr
