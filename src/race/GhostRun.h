#pragma once
// Best times and ghost cars of every race: chapter stages, checkpoint levels, free-ride layouts
// and circuits. Records the player's car at every physics step; a won race faster than the
// stored best keeps its time and its run as the ghost, which a later attempt shows as a
// see-through car driving that run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/UI.h"
#include "progress/BestTime.h"
#include "race/GhostCodec.h"
#include "race/LevelManager.h"
#include "shared/RaceController.h"

namespace sr {

class GhostRun : public Component {
 public:
  Ref<Component> gamemanager;  // the race controller whose outcome decides: a loss keeps no time
  Ref<TextLabel> bestLabel;    // "new best! 0:41.3" or "best 0:41.3"
  Template ghostTemplate;      // the see-through car, drawn parts only
  // Which race this scene runs; neither set: the chapter stage in "spawnpoint".
  int environment = 0;          // a checkpoint race: the level in "Gamelevel", or in free mode
  Ref<LevelManager> levels;     // the layout this manager chose
  int circuit = 0;              // a rival race

  void Start() override;
  void FixedUpdate();
  void Update();

  // "0:41.3": minutes, seconds and tenths.
  static std::string BestText(float seconds);
  // Of the roads the stage drives on: a hash that changes whenever one of them moves.
  static uint64_t LayoutHash();
  static std::string BestKey(int stage) { return BestTime::Key(stage); }

  const std::string& bestKey() const { return bestKey_; }
  const std::string& ghostKey() const { return key_; }

  const std::vector<GhostPose>& recording() const { return recording_; }
  SceneObject* ghostCar() const { return ghostCar_.get(); }

 private:
  void ChooseKeys();
  void LoadGhost();
  void Finish(const RaceOutcome& outcome);

  std::string key_, bestKey_;
  uint64_t layout_ = 0;
  bool layoutKnown_ = false;
  std::vector<GhostPose> recording_, ghost_;
  size_t step_ = 0;
  Ref<SceneObject> ghostCar_;
  Ref<SceneObject> car_;  // found once: a name search every physics step is not free
  float startedAt_ = 0;
  bool done_ = false;
};

}  // namespace sr
