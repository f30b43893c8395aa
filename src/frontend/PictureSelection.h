#pragma once
// Asks for the player's name on the first start and shows the stored name.
#include <string>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class PictureSelection : public Component {
 public:
  Ref<SceneObject> startingpanel;
  Ref<InputField> nameField;
  Ref<TextLabel> Namedisplay;

  void Start() override;
  void Update();
  void FirstOkButtonAccess();

 private:
  std::string CheckName;
};

}  // namespace sr
