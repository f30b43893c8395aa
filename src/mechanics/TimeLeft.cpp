#include "mechanics/TimeLeft.h"

#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"
#include "progress/StoreKeys.h"
#include "shared/RaceController.h"
#include "shared/RaceNumbers.h"

namespace sr {

void TimeLeft::Start() {
  stagenumber = ProgressStore::GetInt(kSpawnpoint);
  timesecond = 0;
  minute = 0;
  // Any other stage number leaves no time at all: that race is lost on its first frame.
  if (stagenumber < 1 || stagenumber > kStages) return;
  const size_t i = static_cast<size_t>(stagenumber - 1);
  timesecond = leveltimesecond[i];
  minute = levelminute[i];
}

void TimeLeft::Update() {
  // Once the race has ended the clock stands: a finish is never followed by a time-out.
  if (RaceController* gm = RaceController::Of(gamemanager.get()); gm && gm->raceOver()) return;
  timesecond -= Time::deltaTime();
  ShowTime();
  if (timesecond > 0) return;
  if (minute >= 1) {
    timesecond = 60;
    --minute;
    return;
  }
  Expire();
}

// The whole limit left as one m:ss reading on the seconds label; the minutes label, where a
// scene has one, shows the minutes of that same reading (never a minute behind a "60").
void TimeLeft::ShowTime() {
  const float left = static_cast<float>(minute) * 60 + timesecond;
  const std::string reading = CountdownText(left);
  if (TextLabel* s = secondleft.get()) s->SetText(reading);
  if (TextLabel* m = minuteleft.get()) m->SetText(reading.substr(0, reading.find(':')));
}

// Repeats every frame once spent; the controller acts on the first call only.
void TimeLeft::Expire() {
  if (TextLabel* s = secondleft.get()) s->SetText("GameOver my friend");
  if (RaceController* gm = RaceController::Of(gamemanager.get())) gm->LoseRace();
}

SR_REGISTER_COMPONENT(TimeLeft) {
  r.Field("secondleft", &TimeLeft::secondleft);
  r.Field("minuteleft", &TimeLeft::minuteleft);
  r.Field("gamemanager", &TimeLeft::gamemanager);
  r.Numbered("level", &TimeLeft::levelminute, 1, "minute");
  r.Numbered("level", &TimeLeft::leveltimesecond, 1, "timesecond");
  r.Field("timesecond", &TimeLeft::timesecond);
  r.Field("minute", &TimeLeft::minute);
  r.Field("stagenumber", &TimeLeft::stagenumber);
}

}  // namespace sr
