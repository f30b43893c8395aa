#pragma once
// Stage buttons that store the stage chosen in the current environment and open a stage scene
// behind the loading screen, remembering its build index under "scene".
#include "platform/Component.h"

namespace sr {

class LevelSelection : public Component {
 public:
  void Callingthelevel(int levelnumber);
  void Callthescene(int scene);
  void BackButton();
};

}  // namespace sr
