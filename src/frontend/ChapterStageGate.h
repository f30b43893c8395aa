#pragma once
// Makes a career panel's chapter stage buttons selectable up to the player's progress; the
// rest stay greyed. Evaluated each time the panel shows; the first time also starts preparing
// the chapter scene its cards open.
#include <vector>

#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class ChapterStageGate : public Component {
 public:
  int firstStage = 1;                     // the stage of the first button
  std::vector<Ref<Button>> stageButtons;  // consecutive stages from firstStage

  void OnEnable() override;
  void Start() override;
};

}  // namespace sr
