// The player's car crashes audibly into what it hits hard, scrapes for as long as it slides along
// something, and keeps quiet about the ground, a pause and the rivals' knocks.
#include "mechanics/ContactSounds.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "platform/BoxCollider.h"
#include "platform/Time.h"

namespace sr {
namespace {

struct ContactSoundsTest : ::testing::Test {
  Runtime rt;
  Scene& scene = rt.OpenEmptyScene();
  SceneObject* car = scene.AddRoot(std::make_unique<SceneObject>("car1(Clone)"));
  SceneObject* rail = scene.AddRoot(std::make_unique<SceneObject>("Rail"));
  SceneObject* road = scene.AddRoot(std::make_unique<SceneObject>("Road"));
  AudioSource *crash = nullptr, *scrape = nullptr;
  ContactSounds* sounds = nullptr;

  void SetUp() override {
    car->SetTag("Player");
    crash = car->AddComponent<AudioSource>();
    crash->clip = "crash";
    crash->playOnAwake = false;
    scrape = car->AddComponent<AudioSource>();
    scrape->clip = "scrape";
    scrape->loop = true;
    scrape->playOnAwake = false;
    sounds = car->AddComponent<ContactSounds>();
    rail->AddComponent<BoxCollider>();
    road->AddComponent<BoxCollider>();
    crash->Stop();  // added live, they started on enabling
    scrape->Stop();
    rt.Frame(1.0 / 60);
  }
  Collision Against(SceneObject* o, Vec3 normal, Vec3 velocity) {
    Collision c;
    c.collider = o->GetComponent<BoxCollider>();
    c.normal = normal;
    c.relativeVelocity = velocity;
    return c;
  }
};

TEST_F(ContactSoundsTest, AHardHitCrashesAGlancingOneScrapesUntilApartAndTheGroundIsSilent) {
  sounds->OnCollisionEnter(Against(road, {0, 1, 0}, {0, -9, 25}));  // a landing
  rt.Frame(1.0 / 60);
  EXPECT_FALSE(crash->isPlaying());
  EXPECT_FALSE(scrape->isPlaying());

  sounds->OnCollisionEnter(Against(rail, {1, 0, 0}, {-12, 0, 10}));
  rt.Frame(1.0 / 60);
  EXPECT_TRUE(crash->isPlaying());
  EXPECT_TRUE(scrape->isPlaying()) << "still against the rail at speed";
  sounds->OnCollisionExit(Against(rail, {1, 0, 0}, {}));
  rt.Frame(1.0 / 60);
  EXPECT_TRUE(scrape->isPlaying()) << "a bounce off the rail and back is one scrape";
  for (int i = 0; i < 20; ++i) rt.Frame(1.0 / 60);
  EXPECT_FALSE(scrape->isPlaying()) << "apart for good";

  crash->Stop();
  for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
  sounds->OnCollisionEnter(Against(rail, {1, 0, 0}, {-1, 0, 22}));  // riding the wall
  rt.Frame(1.0 / 60);
  EXPECT_FALSE(crash->isPlaying()) << "a glancing touch is no crash";
  EXPECT_TRUE(scrape->isPlaying());
  Time::SetTimeScale(0);
  rt.Frame(1.0 / 60);
  EXPECT_FALSE(scrape->isPlaying()) << "paused, nothing slides";
  Time::SetTimeScale(1);
}

TEST_F(ContactSoundsTest, ARivalsKnocksMakeNoSound) {
  car->SetTag("Enemy");
  sounds->OnCollisionEnter(Against(rail, {1, 0, 0}, {-15, 0, 20}));
  rt.Frame(1.0 / 60);
  EXPECT_FALSE(crash->isPlaying());
  EXPECT_FALSE(scrape->isPlaying());
}

}  // namespace
}  // namespace sr
