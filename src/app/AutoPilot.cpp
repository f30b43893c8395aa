#include "app/AutoPilot.h"

#include <limits>

#include "app/AdversaryDriver.h"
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
#include "race/FinishingPointTrigger.h"
#include "race/GameManagerForChapter.h"
#include "race/TriggerEvents.h"
#include "race/WinningTrigger.h"
#include "shared/PlayerCar.h"
#include "shared/RaceController.h"

namespace sr {

void AutoPilot::AfterSceneLoad() {
  driving_ = false;
  answered_ = false;
  panelUpFor_ = 0;
  panelsSought_ = false;
  winPanel_ = nullptr;
  failPanel_ = nullptr;
  controller_ = nullptr;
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
  std::optional<AdversaryDriver::Kind> kind = AdversaryDriver::Parse(adversary);
  if (PlayerCarDriver* player = car->GetComponent<PlayerCarDriver>())
    player->SetEnabled(kind == AdversaryDriver::Kind::HandsOff);
  if (kind) {
    AdversaryDriver* cheat = car->AddComponent<AdversaryDriver>();
    cheat->kind = *kind;
    cheat->route = best;
    cheat->finish = FindFinish();
    driving_ = true;
    return;
  }
  if (human) {
    HumanDriver* person = car->AddComponent<HumanDriver>();
    person->route = best;
    person->seed = seed;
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

// The finish line of the race the scene runs: whichever kind of finish is awake.
SceneObject* AutoPilot::FindFinish() {
  if (auto* f = Scenes::FindComponent<FinishingPointTrigger>()) return &f->object();
  if (auto* w = Scenes::FindComponent<WinningTrigger>()) return &w->object();
  for (TriggerEvents* t : Scenes::FindComponents<TriggerEvents>())
    if (t->drivenTo) return &t->object();
  return nullptr;
}

bool AutoPilot::Press(SceneObject* panel, const char* buttonName) {
  SceneObject* o = panel ? panel->Find(buttonName) : nullptr;
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b || !o->activeInHierarchy()) return false;
  b->Click();
  lastAnswer_ = buttonName;
  return true;
}

// The race controller the scene carries and its win and fail panels, where the buttons are,
// looked up once per scene: a walk of the whole scene every frame would cost more than the race.
void AutoPilot::FindResultPanels() {
  panelsSought_ = true;
  if (auto* gm = Scenes::FindComponent<GameManagerForChapter>()) {
    controller_ = gm;
    winPanel_ = gm->FinishingPanel;
    failPanel_ = gm->failpanel;
  } else if (auto* fly = Scenes::FindComponent<GameManagerFly>()) {
    controller_ = fly;
    winPanel_ = fly->WinningPanel;
    failPanel_ = fly->failpanel;
  } else if (auto* rival = Scenes::FindComponent<GameManager>()) {
    controller_ = rival;
    winPanel_ = rival->WinningPanel;
    failPanel_ = rival->failpanel;
  }
}

// The controller says how the race went; the panel of that outcome carries the button to press.
void AutoPilot::AnswerResultPanels() {
  if (answered_) return;
  if (!panelsSought_) FindResultPanels();
  RaceController* race = RaceController::Of(controller_.get());
  const bool settled = race && race->outcome().settled();
  const bool won = settled && race->outcome().won();
  SceneObject* panel = won ? winPanel_.get() : failPanel_.get();
  if (!settled || !panel || !panel->activeInHierarchy()) {
    panelUpFor_ = 0;
    return;
  }
  panelUpFor_ += Time::unscaledDeltaTime();
  if (panelUpFor_ < answerDelay) return;
  answered_ = Press(panel, won ? "Next" : "Retry");
}

}  // namespace sr
