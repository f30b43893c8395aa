#pragma once
// Decides which parts of a race track are live when the scene is created: the whole checkpoint
// course (career), or the one stage layout of the environment stage chosen in free mode.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace sr {

class LevelManager : public Component {
 public:
  std::vector<Ref<SceneObject>> levelstarting;
  std::vector<Ref<SceneObject>> levelFinishing;
  std::vector<Ref<SceneObject>> systemofcheckpoint;
  Ref<SceneObject> startingcheckpoint;
  Ref<SceneObject> finishingcheckpoint;
  Ref<SceneObject> CompleteCheckPoint;

  void Awake() override;

  void Alldisablelevel();
  void OnVisiblelevel(int number);
  void DisablecheckPoint();
  void CheckPoint();

  int selectedLayout() const { return selectenvironment; }
  bool freeMode() const { return freeMode_; }

 private:
  void ShowCheckpointCourse(bool shown);
  void ChooseFreeModeLayout();

  int selectenvironment = 0;
  bool freeMode_ = false;
};

}  // namespace sr
