#include "mechanics/ContactSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace sr {

void ContactSounds::Start() {
  for (AudioSource* s : object().GetComponents<AudioSource>()) {
    if (s->clip == "crash") crash_ = s;
    if (s->clip == "scrape") scrape_ = s;
  }
  if (AudioSource* s = crash_.get()) crashVolume_ = s->volume;
  if (AudioSource* s = scrape_.get()) scrapeVolume_ = s->volume;
  body_ = object().GetComponent<Rigidbody>();
}

// The same templates make the rivals: only the player's own car makes these sounds.
bool ContactSounds::Counts() const { return object().CompareTag("Player"); }

void ContactSounds::OnCollisionEnter(const Collision& c) {
  if (!Counts() || IsGround(c) || !c.collider) return;
  const Vec3 v = c.relativeVelocity;
  const Vec3 other = c.rigidbody ? c.rigidbody->velocity() : Vec3{};
  const float into = std::max(std::fabs(Dot(v, c.normal)), -Dot(before_ - other, c.normal));
  slide_ = Length(v - c.normal * Dot(v, c.normal));
  if (std::find(touching_.begin(), touching_.end(), Ref<Collider>(c.collider)) == touching_.end())
    touching_.push_back(c.collider);
  sinceTouch_ = 0;
  AudioSource* s = crash_.get();
  if (!s || into < crashSpeed || sinceCrash_ < crashGap) return;
  sinceCrash_ = 0;
  s->volume = crashVolume_ * std::clamp(into / fullCrash, 0.3f, 1.f);
  s->Play();
}

void ContactSounds::OnCollisionExit(const Collision& c) {
  touching_.erase(std::remove(touching_.begin(), touching_.end(), Ref<Collider>(c.collider)), touching_.end());
}

void ContactSounds::FixedUpdate() {
  const Rigidbody* b = body_.get();
  before_ = b && !b->isKinematic ? b->velocity() : Vec3{};
}

float ContactSounds::SlideSpeed() const {
  if (const Rigidbody* b = body_.get()) return b->isKinematic ? 0 : Length(b->velocity());
  return slide_;
}

void ContactSounds::Update() {
  sinceCrash_ += Time::deltaTime();
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), [](const Ref<Collider>& r) { return !r; }),
                  touching_.end());
  if (!touching_.empty()) sinceTouch_ = 0;
  else sinceTouch_ += Time::deltaTime();
  // Paused, nothing slides; a rewind runs the car back through the world without touching it.
  const bool now = sinceTouch_ < scrapeHold && Time::timeScale() > 0 && SlideSpeed() >= scrapeSpeed;
  AudioSource* s = scrape_.get();
  if (!s) return;
  if (now) s->volume = scrapeVolume_ * std::clamp(SlideSpeed() / 25.f, 0.4f, 1.f);
  if (now && !s->isPlaying()) s->Play();
  if (!now && s->isPlaying()) s->Stop();
  scraping_ = now;
}

void ContactSounds::OnDisable() {
  touching_.clear();
  sinceTouch_ = 1e9f;
  if (AudioSource* s = scrape_.get()) s->Stop();
  scraping_ = false;
}

SR_REGISTER_COMPONENT(ContactSounds) {
  r.Field("crashSpeed", &ContactSounds::crashSpeed);
  r.Field("fullCrash", &ContactSounds::fullCrash);
  r.Field("scrapeSpeed", &ContactSounds::scrapeSpeed);
  r.Field("scrapeHold", &ContactSounds::scrapeHold);
  r.Field("crashGap", &ContactSounds::crashGap);
}

}  // namespace sr
