#pragma once
// The checkpoint race's level list: buttons up to the highest level won ("UnlockedFunction")
// are selectable; the buttons store the level, mode, environment stage and location and open
// the scene behind the loading screen. LOadLevel presses one of the open ones at random.
#include <vector>

#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class UnlockedLevelSystem : public Component {
 public:
  std::vector<Ref<Button>> LevelButton;  // button i selects level i + 1

  void Start() override;

  void SelectionmOde(int selectionboard);
  void LevelCalling(int level);
  void Environmentacess1(int level);
  void Environmentacess2(int level);
  void Environmentacess3(int level);
  void Environmentacess4(int level);
  void Environmentacess5(int level);
  void SceneCalling(int scene);
  void LOadLevel();

  static void InteractionLock(std::vector<Ref<Button>>& buttons);
  static void UnlockFunction(int lockpart, std::vector<Ref<Button>>& buttons);

 private:
  static void Load(int scene);
};

}  // namespace sr
