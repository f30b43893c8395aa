/*
 * Runs the start of a race as a timed sequence. Awake hides the driving controls and applies the
 * stored steering style; Start switches off the position manager, the displays, the music and the
 * listed cars, then starts CountStart. That sequence shows the numbers, hands over to ReleaseCars
 * and ShowRaceDisplays, and finally steps the music volume. RaceCar runs beside it on its own
 * timer to find and hold the player's car.
 */
#include "race/CountDown.h"

#include "modes/PositionGameManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/VehicleSettings.h"
#include "progress/StoreKeys.h"
#include "shared/PlayerCar.h"
#include "shared/SceneLinks.h"

namespace sr {

namespace {
// These helpers skip empty references, so a scene may leave out a sound or a car without stopping
// the count.
void SetSourceOn(const Ref<AudioSource>& source, bool on) {
  if (AudioSource* s = source.get()) s->SetEnabled(on);
}

void SetSourceVolume(const Ref<AudioSource>& source, float volume) {
  if (AudioSource* s = source.get()) s->SetVolume(volume);
}

void SetCarEnabled(const Ref<VehicleController>& car, bool on) {
  if (VehicleController* c = car.get()) c->enable = on;
}

// "CarControl": 1 touch buttons, 2 tilt, 3 steering wheel; 0 (never chosen) keeps the package's.
void ApplyStoredControlStyle() {
  switch (ProgressStore::GetInt(kCarControl)) {
    case 1: VehicleSettings::SetControlStyle(VehicleSettings::TouchButtons); break;
    case 2: VehicleSettings::SetControlStyle(VehicleSettings::Tilt); break;
    case 3: VehicleSettings::SetControlStyle(VehicleSettings::SteeringWheel); break;
    default: break;
  }
}
}  // namespace

void CountDown::Awake() {
  // The controls stay hidden until CountStart shows them again at 1.5 s.
  ShowControllerUi(false);
  ApplyStoredControlStyle();
}

void CountDown::Start() {
  positioningManager = object().GetComponent<PositionGameManager>();
  // Switched back on by ShowRaceDisplays, together with the watch and the pause button.
  if (PositionGameManager* p = positioningManager.get()) p->SetEnabled(false);
  // Without it the race would never start; run the countdown and say what the scene lacks.
  else Log::Write("CountDown needs a PositionGameManager on its own object");
  SetShown(timerWatch, false);
  SetShown(pausebuttonVisible, false);
  SetSourceOn(soundsource, false);
  SetShown(GO, false);
  // This must fire before kCarsReleasedAt. If it came later, it would disable the player's car
  // after ReleaseCars had run, and nothing here would enable it again.
  Invoke("RaceCar", &CountDown::RaceCar, 2.f);
  for (const Ref<VehicleController>& c : controlcar) SetCarEnabled(c, false);
  StartSequence(CountStart());
}

void CountDown::RaceCar() {
  SceneObject* car = Scenes::Find(kPlayerCarName);
  // Stored even when the search finds nothing; ReleaseCars then skips the player's car and enables
  // only the controlcar list.
  Playercarmotion = car;
  if (!car) return;
  if (VehicleController* c = car->GetComponent<VehicleController>()) c->enable = false;
}

// Each step waits for its moment on the race clock rather than for a gap after the last step,
// so frame-sized lateness never adds up along the count.
TimedSequence CountDown::CountStart() {
  const double start = Time::timeExact();
  // Times are seconds from the start of the sequence. If the 1.5 s step resumes at 1.52, the next
  // call waits 3.0 - 1.52 = 1.48 s. The subtraction is done in double and only the short remainder
  // becomes a float, which keeps precision when the clock is large.
  auto at = [start](double t) { return Wait(static_cast<float>(start + t - Time::timeExact())); };
  SetShown(Camera1, true);
  SetSourceOn(go321, true);
  SetSourceVolume(go321, 1.f);
  co_await at(1.5);
  ShowControllerUi(true);
  SetSourceVolume(go321, 1.f);
  SetShown(countdown3, true);
  co_await at(3.0);
  SetShown(countdown3, false);
  SetShown(countdown2, true);
  co_await at(kCarsReleasedAt);
  SetShown(countdown2, false);
  ReleaseCars();
  co_await at(5.0);
  ShowRaceDisplays();
  co_await at(6.0);
  SetShown(GO, false);
  SetSourceOn(go321, false);
  co_await at(10.0);
  // From here the sequence only changes the music: 0.15 at 10 s, 0.3 at 40 s, a peak of 0.5 at 90
  // s and back to 0.3 at 140 s.
  SetMusic(0.15f);
  co_await at(40.0);
  SetMusic(0.3f);
  co_await at(90.0);
  SetMusic(0.5f);
  co_await at(140.0);
  SetMusic(0.3f);
}

// Swaps the intro camera for the main one and enables the cars while the 1 appears; GO follows
// only in ShowRaceDisplays.
void CountDown::ReleaseCars() {
  SetShown(Camera1, false);
  SetShown(MainCamera, true);
  for (const Ref<VehicleController>& c : controlcar) SetCarEnabled(c, true);
  SetShown(countdown1, true);
  if (SceneObject* car = Playercarmotion.get())
    if (VehicleController* c = car->GetComponent<VehicleController>()) c->enable = true;
}

void CountDown::ShowRaceDisplays() {
  SetShown(GO, true);
  SetShown(pausebuttonVisible, true);
  SetShown(countdown1, false);
  SetShown(timerWatch, true);
  if (PositionGameManager* p = positioningManager.get()) p->SetEnabled(true);
}

void CountDown::SetMusic(float volume) {
  // Start left this source disabled, so the first call has to enable it; on later calls only the
  // volume changes.
  SetSourceOn(soundsource, true);
  SetSourceVolume(soundsource, volume);
}

void CountDown::ShowControllerUi(bool shown) {
  for (const Ref<SceneObject>& o : ControllerUi) SetShown(o, shown);
}

SR_REGISTER_COMPONENT(CountDown) {
  r.Field("countdown3", &CountDown::countdown3);
  r.Field("countdown2", &CountDown::countdown2);
  r.Field("countdown1", &CountDown::countdown1);
  r.Field("GO", &CountDown::GO);
  r.Field("timerWatch", &CountDown::timerWatch);
  r.Field("pausebuttonVisible", &CountDown::pausebuttonVisible);
  r.Field("soundsource", &CountDown::soundsource);
  r.Field("go321", &CountDown::go321);
  r.Field("Camera1", &CountDown::Camera1);
  r.Field("MainCamera", &CountDown::MainCamera);
  r.Field("positioningManager", &CountDown::positioningManager);
  r.Field("ControllerUi", &CountDown::ControllerUi);
  r.Field("Playercarmotion", &CountDown::Playercarmotion);
  r.Field("controlcar", &CountDown::controlcar);
  r.Method("RaceCar", &CountDown::RaceCar);
}

}  // namespace sr
