#pragma once
#include <string>

#include "platform/Component.h"

namespace sr {

// Button target for plain scene changes in menus that have no controller of their own.
class SceneChanger : public Component {
 public:
  void LoadScene(int buildIndex);
  void LoadSceneNamed(std::string name);
  void LoadBehindLoadingScreen(int buildIndex);
};

}  // namespace sr
