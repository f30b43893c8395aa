/*
 * Counts a race clock down by frame time and reports the loss through GameManagerFly when the
 * minutes drop below zero. Each frame ticks first and writes the label afterwards, so the text
 * shows the current value.
 */
#include "modes/TimeOUt.h"

#include <string>

#include "modes/GameManagerFly.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {

void TimeOUt::Update() {
  Tick(Time::deltaTime());
  if (TextLabel* t = Timetext.get()) t->SetText(std::to_string(min) + " : " + std::to_string(sec));
}

// The seconds run 60 .. 1 and never show 0; a surplus above 60 is carried one minute a frame.
void TimeOUt::Tick(float dt) {
  // Ten units make one second.
  millisecond += 10 * dt;
  if (millisecond >= 10) {
    --sec;
    millisecond = 0;  // the overshoot is dropped
  }
  // From 1 : 1 the next step gives 0 : 60; from 0 : 1 it takes min to -1, which ends the race
  // below.
  if (sec == 0) {
    --min;
    sec = 60;
  }
  if (min == -1) {
    CalltheFunFunction();
    min = 0;
    sec = 0;
  } else if (sec == -1) {
    sec = 0;
  } else if (sec > 60) {
    ++min;
    sec -= 60;
  }
}

void TimeOUt::CalltheFunFunction() {
  SceneObject* o = Scenes::Find("GameManager");
  gamemanager = o ? o->GetComponent<GameManagerFly>() : nullptr;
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
