#pragma once
// Shows the stored player name wherever it is placed.
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class PlayerPictureName : public Component {
 public:
  Ref<TextLabel> Namedisplay;

  void Update();

 private:
  std::string CheckName;
};

}  // namespace sr
