#include "modes/TimeOUt.h"

#include <algorithm>

#include "modes/GameManagerFly.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "shared/RaceNumbers.h"

namespace sr {

namespace {
GameManagerFly* FindController() {
  SceneObject* o = Scenes::Find("GameManager");
  return o ? o->GetComponent<GameManagerFly>() : nullptr;
}
}  // namespace

void TimeOUt::Start() {
  if (!gamemanager) gamemanager = FindController();
}

bool TimeOUt::RaceOver() const {
  const GameManagerFly* gm = gamemanager.get();
  return gm && gm->raceOver();
}

int TimeOUt::secondsLeft() const { return std::max(0, min * 60 + sec); }

void TimeOUt::AddSeconds(int seconds) {
  if (!RaceOver()) sec += seconds;
}

void TimeOUt::Update() {
  if (!RaceOver()) Tick(Time::deltaTime());
  Show();
}

// Seconds above 59 fold into the minutes at once, so the clock never reads 60 or more.
void TimeOUt::Tick(float dt) {
  int left = secondsLeft();
  millisecond += 10 * dt;
  while (millisecond >= 10 && left > 0) {
    millisecond -= 10;
    --left;
  }
  min = left / 60;
  sec = left % 60;
  if (left > 0) return;
  millisecond = 0;
  CalltheFunFunction();
}

// A second started counts whole: the clock reads 0:00 only when the time is up.
void TimeOUt::Show() {
  if (TextLabel* t = Timetext.get()) t->SetText(ClockText(static_cast<float>(secondsLeft())));
}

void TimeOUt::CalltheFunFunction() {
  gamemanager = FindController();
  if (GameManagerFly* gm = gamemanager.get()) gm->LossMatch();
}

SR_REGISTER_COMPONENT(TimeOUt) {
  r.Field("Timetext", &TimeOUt::Timetext);
  r.Field("sec", &TimeOUt::sec);
  r.Field("min", &TimeOUt::min);
  r.Field("millisecond", &TimeOUt::millisecond);
  r.Field("gamemanager", &TimeOUt::gamemanager);
  r.Method("CalltheFunFunction", &TimeOUt::CalltheFunFunction);
}

}  // namespace sr
