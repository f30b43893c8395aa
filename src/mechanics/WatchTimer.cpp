#include "mechanics/WatchTimer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"
#include "progress/StoreKeys.h"
#include "shared/RaceController.h"
#include "shared/RaceNumbers.h"

namespace sr {

void WatchTimer::Awake() { time = this; }

void WatchTimer::Start() {
  if (!gamemanager) gamemanager = RaceController::On("GameManager");
}

// Once the race is over the watch stands at its end, behind the result panel too.
void WatchTimer::Update() {
  RaceController* race = RaceController::Of(gamemanager.get());
  if (!race || !race->raceOver()) Tick(Time::deltaTime());
  timers = ClockText(Seconds(), true);
  if (TextLabel* t = Minutetext.get()) t->SetText(timers);
}

void WatchTimer::Tick(float dt) {
  // Despite its name the field holds tenths: a dt of 0.5 adds 5, and reaching 10 makes one second.
  millisecond += 10 * dt;
  if (millisecond < 10) return;
  ++second;
  millisecond = 0;
  if (second == 60) {
    ++minute;
    second = 0;
  }
}

float WatchTimer::Seconds() const {
  const double tenths = std::floor(std::clamp(millisecond, 0.f, 9.f));  // the digit the display shows
  return static_cast<float>((minute * 600.0 + second * 10.0 + tenths) / 10);
}

void WatchTimer::Timesave() { ProgressStore::SetString(kPlayerTiming, timers); }

SR_REGISTER_COMPONENT(WatchTimer) {
  r.Field("Minutetext", &WatchTimer::Minutetext);
  r.Field("SecondText", &WatchTimer::SecondText);
  r.Field("gamemanager", &WatchTimer::gamemanager);
  r.Field("millisecond", &WatchTimer::millisecond);
  r.Field("second", &WatchTimer::second);
  r.Field("minute", &WatchTimer::minute);
  r.Field("timers", &WatchTimer::timers);
  r.Method("Timesave", &WatchTimer::Timesave);
}

}  // namespace sr
