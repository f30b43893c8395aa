#include "race/WrongWayNotice.h"

#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"
#include "race/CourseProgress.h"
#include "shared/PlayerCar.h"
#include "shared/RaceController.h"
#include "shared/SceneLinks.h"

namespace sr {

SR_REGISTER_COMPONENT(WrongWayNotice) {
  r.Field("notice", &WrongWayNotice::notice);
  r.Field("gamemanager", &WrongWayNotice::gamemanager);
  r.Field("after", &WrongWayNotice::after);
}

void WrongWayNotice::Start() { SetShown(notice, false); }

void WrongWayNotice::Update() {
  RaceController* race = RaceController::Of(gamemanager.get());
  bool show = false;
  if (!race || !race->raceOver()) {
    if (!course_) course_ = Scenes::FindComponent<CourseProgress>();
    if (!car_) car_ = Scenes::Find(kPlayerCarName);
    CourseProgress* course = course_.get();
    SceneObject* car = car_.get();
    show = course && car && course->WrongWaySeconds(*car) > after;
  }
  SceneObject* n = notice.get();
  if (n && n->activeSelf() != show) n->SetActive(show);
}

}  // namespace sr
