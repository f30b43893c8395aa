#include "app/AutoPilot.h"

#include <limits>

#include "app/HumanDriver.h"

#include "platform/PlayerCarDriver.h"
#include "platform/RoadBuilder.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/VehicleController.h"
#include "platform/WaypointDriver.h"
#include "modes/GameManager.h"
#include "modes/GameManagerFly.h"
#include "race/GameManagerForChapter.h"
#include "shared/PlayerCar.h"

namespace sr {

void AutoPilot::AfterSceneLoad() {
  driving_ = false;
  answered_ = false;
  panelUpFor_ = 0;
  panelsSought_ = false;
  winPanel_ = nullptr;
  failPanel_ = nullptr;
}

void AutoPilot::DeliverUiEvents() {
  if (!driving_) TakeTheWheel();
  AnswerResultPanels();
}

void AutoPilot::TakeTheWheel() {
  SceneObject* car = Scenes::Find(kPlayerCarName);
  if (!car) return;
  // The stage's own road is the active one nearest the car.
  RoadBuilder* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  Vec3 at = car->transform().position();
  for (RoadBuilder* road : Scenes::FindComponents<RoadBuilder>()) {
    float along = road->DistanceAlong(at, -1, 1e9f);
    float d = Distance(road->PointAt(along), at);
    if (d < bestDistance) {
      bestDistance = d;
      best = road;
    }
  }
  if (!best) return;
  if (PlayerCarDriver* player = car->GetComponent<PlayerCarDriver>(); player && !adviseOnly) player->SetEnabled(false);
  if (human || adviseOnly) {
    HumanDriver* person = car->AddComponent<HumanDriver>();
    person->route = best;
    person->seed = seed;
    person->adviseOnly = adviseOnly;
    if (adviseOnly) person->reaction = 0;  // whoever acts on the advice adds their own delay
    if (reaction) person->reaction = *reaction;
    driving_ = true;
    return;
  }
  WaypointDriver* driver = car->GetComponent<WaypointDriver>();
  if (!driver) driver = car->AddComponent<WaypointDriver>();
  driver->route = best;
  driver->loop = best->isClosed();
  driver->paceKmh = paceKmh;
  // Rivals plan bends with a safe share of their tyres' grip; the bot, proving a limit can be
  // beaten, drives nearer the edge.
  if (VehicleController* vc = car->GetComponent<VehicleController>())
    driver->cornerGrip = cornerGripShare * 9.81f * vc->frictionSlip;
  driver->brakingDecel = 8;
  driving_ = true;
}

bool AutoPilot::Press(SceneObject* panel, const char* buttonName) {
  SceneObject* o = panel ? panel->Find(buttonName) : nullptr;
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b || !o->activeInHierarchy()) return false;
  b->Click();
  lastAnswer_ = buttonName;
  return true;
}

// The win and fail panels of whichever race controller the scene carries, looked up once per
// scene: a walk of the whole scene every frame would cost more than the race itself.
void AutoPilot::FindResultPanels() {
  panelsSought_ = true;
  if (auto* gm = Scenes::FindComponent<GameManagerForChapter>()) {
    winPanel_ = gm->FinishingPanel;
    failPanel_ = gm->failpanel;
  } else if (auto* fly = Scenes::FindComponent<GameManagerFly>()) {
    winPanel_ = fly->WinningPanel;
    failPanel_ = fly->failpanel;
  } else if (auto* rival = Scenes::FindComponent<GameManager>()) {
    winPanel_ = rival->WinningPanel;
    failPanel_ = rival->failpanel;
  }
}

void AutoPilot::AnswerResultPanels() {
  if (answered_) return;
  if (!panelsSought_) FindResultPanels();
  SceneObject* finish = winPanel_.get();
  SceneObject* fail = failPanel_.get();
  bool won = finish && finish->activeInHierarchy();
  bool lost = fail && fail->activeInHierarchy();
  if (!won && !lost) {
    panelUpFor_ = 0;
    return;
  }
  panelUpFor_ += Time::unscaledDeltaTime();
  if (panelUpFor_ < answerDelay) return;
  answered_ = won ? Press(finish, "Next") : Press(fail, "Retry");
}

}  // namespace sr
