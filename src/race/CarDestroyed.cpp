/*
 * Reacts to a trigger tagged "carbust" by spawning the wreck and the explosion at the car's pose,
 * playing the blast sound and hiding the car. The loss is reported later through a delayed call to
 * the race controller that Start looked up.
 */
#include "race/CarDestroyed.h"

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Transform.h"
#include "shared/RaceController.h"
#include "shared/SceneLinks.h"

namespace sr {

void CarDestroyed::Start() {
  // Both lookups replace whatever the scene had set in these fields.
  gamemanager = FindComponentOn("GameManager", "GameManagerFly");
  SceneObject* blast = Scenes::Find("BlastSound");
  sound = blast ? blast->GetComponent<AudioSource>() : nullptr;
}

void CarDestroyed::OnTriggerEnter(Collider& other) {
  // A wrecked car is hidden; nothing may blast it a second time.
  if (!other.object().CompareTag("carbust") || !object().activeInHierarchy()) return;
  const Vec3 p = transform().position();
  const Quat q = transform().rotation();
  if (car1) Scenes::Instantiate(car1, p, q);
  if (explosion) Scenes::Instantiate(explosion, p, q);
  if (AudioSource* s = sound.get()) s->Play();
  object().SetActive(false);
  // The car is already hidden while this delay runs, so the loss depends on the call still firing
  // for an inactive object.
  Invoke("CalltheFinishing", &CarDestroyed::CalltheFinishing, kLossDelay);
}

void CarDestroyed::CalltheFinishing() {
  if (RaceController* gm = RaceController::Of(gamemanager.get())) gm->LoseRace();
}

SR_REGISTER_COMPONENT(CarDestroyed) {
  r.Field("car1", &CarDestroyed::car1);
  r.Field("explosion", &CarDestroyed::explosion);
  r.Field("gamemanager", &CarDestroyed::gamemanager);
  r.Field("sound", &CarDestroyed::sound);
  r.Method("CalltheFinishing", &CarDestroyed::CalltheFinishing);
}

}  // namespace sr
