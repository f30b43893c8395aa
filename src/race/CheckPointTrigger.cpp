#include "race/CheckPointTrigger.h"

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"
#include "race/CourseProgress.h"
#include "race/TriggerEnaDis.h"
#include "shared/RaceClock.h"
#include "shared/RaceController.h"
#include "shared/RaceNumbers.h"
#include "shared/SceneLinks.h"

namespace sr {

void CheckPointTrigger::Awake() {
  RewardPanel = Scenes::Find("DriveCanvas/RewardPanel");
  Invoke("Rewardacccess", &CheckPointTrigger::Rewardacccess, 2.f);
  timeout = FindComponentOn("GameManager", "TimeOUt");
  gamemanager = FindComponentOn("GameManager", "GameManagerFly");
  triggerenable = object().GetComponentInParent<TriggerEnaDis>();
}

// Only the player's car counts, and only while the race runs and once it has driven the course
// up to here: a race that is over pays nothing more and adds no time.
void CheckPointTrigger::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  if (RaceController* gm = RaceController::Of(gamemanager.get()); gm && gm->raceOver()) return;
  if (!CourseProgress::Admits(object(), other)) return;
  AddClockSeconds();
  SetShown(ThisGameobject, false);
  SetShown(RewardPanel, true);
  ProgressStore::SetInt(kMoney, SaturatingAdd(ProgressStore::GetInt(kMoney), kMoneyBonus));
  Invoke("Rewardacccess", &CheckPointTrigger::Rewardacccess, 1.5f);
  if (TriggerEnaDis* seq = triggerenable.get()) ++seq->triggercount;
}

// The clock folds seconds above 60 into minutes itself; a scene without one has no clock.
void CheckPointTrigger::AddClockSeconds() {
  if (RaceClock* clock = RaceClock::Of(timeout.get())) clock->AddSeconds(timesec);
}

void CheckPointTrigger::Rewardacccess() { SetShown(RewardPanel, false); }

SR_REGISTER_COMPONENT(CheckPointTrigger) {
  r.Field("timeout", &CheckPointTrigger::timeout);
  r.Field("gamemanager", &CheckPointTrigger::gamemanager);
  r.Field("ThisGameobject", &CheckPointTrigger::ThisGameobject);
  r.Field("triggerenable", &CheckPointTrigger::triggerenable);
  r.Field("RewardPanel", &CheckPointTrigger::RewardPanel);
  r.Field("timesec", &CheckPointTrigger::timesec);
  r.Method("Rewardacccess", &CheckPointTrigger::Rewardacccess);
}

}  // namespace sr
