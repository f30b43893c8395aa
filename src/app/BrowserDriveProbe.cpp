// For the web build's tests: what the player model would do now (--autoplay --driver advice),
// where the on-screen driving buttons are, and how the race stands. The tests act on it only
// through the page's touch and motion events, as a player's thumbs and hands would.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "app/HumanDriver.h"
#include "platform/DriveControls.h"
#include "platform/VehicleController.h"
#include "shared/PlayerCar.h"
#include "platform/Scenes.h"
#include "platform/UI.h"
#include "race/GameManagerForChapter.h"

namespace sr {
namespace {

// Centre of a button in fractions of the canvas (0..1, y down); -1 when it is not shown.
void Centre(const Ref<Button>& b, float canvasW, float canvasH, float* out) {
  out[0] = out[1] = -1;
  if (!b || !b->object().activeInHierarchy()) return;
  const auto* rect = b->object().GetComponent<RectTransform>();
  if (!rect || canvasW <= 0 || canvasH <= 0) return;
  out[0] = rect->rectCenter().x / canvasW;
  out[1] = rect->rectCenter().y / canvasH;
}

}  // namespace
}  // namespace sr

// [0] advice known, [1] steer, [2] throttle, [3] brake, [4] race over, [5] won, [6] lost,
// [7..14] left, right, gas and brake button centres (x, y), [15] the player car's speed (km/h),
// [16] whether it may drive (the countdown is over).
extern "C" EMSCRIPTEN_KEEPALIVE const float* stagerush_drive_probe() {
  using namespace sr;
  static float p[17];
  for (float& v : p) v = 0;
  if (const HumanDriver* person = Scenes::FindComponent<HumanDriver>(); person && person->adviseOnly) {
    p[0] = 1;
    p[1] = person->advice().steer;
    p[2] = person->advice().throttle;
    p[3] = person->advice().brake;
  }
  if (const GameManagerForChapter* gm = Scenes::FindComponent<GameManagerForChapter>()) {
    const bool failed = gm->failpanel && gm->failpanel->activeSelf();
    p[4] = gm->raceOver() || failed ? 1 : 0;
    p[5] = gm->raceOver() && !failed ? 1 : 0;
    p[6] = failed ? 1 : 0;
  }
  if (const DriveControls* dc = Scenes::FindComponent<DriveControls>()) {
    const RectTransform* canvas = nullptr;
    for (const SceneObject* o = &dc->object(); o; o = o->parent())
      if (o->GetComponent<Canvas>()) canvas = o->GetComponent<RectTransform>();
    const float w = canvas ? canvas->rectMax().x - canvas->rectMin().x : 0;
    const float h = canvas ? canvas->rectMax().y - canvas->rectMin().y : 0;
    Centre(dc->leftButton, w, h, p + 7);
    Centre(dc->rightButton, w, h, p + 9);
    Centre(dc->gasButton, w, h, p + 11);
    Centre(dc->brakeButton, w, h, p + 13);
  }
  if (SceneObject* car = Scenes::Find(kPlayerCarName)) {
    if (const VehicleController* vc = car->GetComponent<VehicleController>()) {
      p[15] = vc->ForwardSpeed();
      p[16] = vc->enable ? 1 : 0;
    }
  }
  return p;
}
#endif
