#pragma once
// The medal a won race earns, read from its controller's outcome: awarded into the race's own
// medal key (never lowered) and shown on the result panel with the time the next medal asks for.
// Free-ride layouts earn none.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/UI.h"
#include "progress/Medal.h"
#include "race/LevelManager.h"

namespace sr {

class RaceMedal : public Component {
 public:
  Ref<Component> gamemanager;  // the race controller
  Ref<TextLabel> label;        // "SILVER MEDAL   gold: 0:32.4"
  Ref<Image> badge;            // a disc in the medal's colour beside it
  // Which race this scene runs, as for best times; neither set: the chapter stage in "spawnpoint".
  int environment = 0;  // a checkpoint race: the level in "Gamelevel"
  Ref<LevelManager> levels;
  int circuit = 0;
  // Race times (s, as the outcome counts them) for silver and gold; by chapter stage, or one each.
  std::vector<float> silverTimes, goldTimes;

  void Start() override;
  void Update();

  const std::string& key() const { return key_; }
  Medal earned() const { return earned_; }

 private:
  float Threshold(const std::vector<float>& times) const;

  std::string key_;
  int index_ = 0;
  Medal earned_ = Medal::None;
  bool done_ = false;
};

}  // namespace sr
