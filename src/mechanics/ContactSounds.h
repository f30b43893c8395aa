#pragma once
// The player's car's sounds of touching the world: a crash when it hits something hard enough, a
// scrape for as long as it slides along a barrier or a rock. Ground under the car is not a
// contact worth a sound. Sits on the car beside its "crash" and "scrape" AudioSources.
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"

namespace sr {

class ContactSounds : public Component {
 public:
  float crashSpeed = 4;    // m/s into the surface that sounds a crash
  float fullCrash = 18;    // m/s into the surface at full volume
  float scrapeSpeed = 3;   // m/s along a surface still touched that keeps the scrape going
  float scrapeHold = 0.25f;  // s the scrape outlasts the last touch
  float crashGap = 0.35f;  // s between crashes: a car rattling on a wall is not a pile-up

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
  void FixedUpdate();
  void Update();
  void OnDisable() override;
  bool scraping() const { return scraping_; }

 private:
  bool Counts() const;
  static bool IsGround(const Collision& c) { return c.normal.y > 0.7f; }
  float SlideSpeed() const;

  Ref<AudioSource> crash_, scrape_;
  Ref<Rigidbody> body_;
  std::vector<Ref<Collider>> touching_;  // what the car is against now, ground aside
  Vec3 before_;  // the car's velocity going into the last physics step: a contact reports the
                 // velocities the solver left, after the hit has been taken out of them
  float sinceCrash_ = 1e9f;
  float sinceTouch_ = 1e9f;  // a car sliding along a rail bounces off and back: contacts flicker
  float slide_ = 0;  // along-surface speed at the last contact, when the car has no body
  float crashVolume_ = 1, scrapeVolume_ = 1;
  bool scraping_ = false;
};

}  // namespace sr
