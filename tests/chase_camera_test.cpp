// The chase camera runs on real time: it keeps following while the game is paused; it keeps out
// of the car and cuts behind it when the car is put somewhere.
#include "cameras/ChaseCamera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "platform/Camera.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"

namespace sr {
namespace {

TEST(ChaseCamera, SettlesBehindTheCarOnRealTimeEvenWhenPaused) {
  Runtime rt;
  Scene& scene = rt.OpenEmptyScene();
  SceneObject* car = scene.AddRoot(std::make_unique<SceneObject>("car1(Clone)"));
  SceneObject* camObj = scene.AddRoot(std::make_unique<SceneObject>("Camera"));
  ChaseCamera* cam = camObj->AddComponent<ChaseCamera>();
  rt.Frame(1.0 / 60);  // placed behind the car at once
  const Vec3 behind = Vec3{0, cam->height, -cam->distance};
  EXPECT_LT(Distance(camObj->transform().position(), behind), 1e-3f);

  car->transform().SetPosition({0, 0, 50});
  Time::SetTimeScale(0);
  for (int i = 0; i < 120; ++i) rt.Frame(1.0 / 60);
  EXPECT_LT(Distance(camObj->transform().position(), Vec3{0, 0, 50} + behind), 0.05f);
}

struct ChaseCameraMoves : ::testing::Test {
  Runtime rt;
  Scene& scene = rt.OpenEmptyScene();
  SceneObject* car = scene.AddRoot(std::make_unique<SceneObject>("car1(Clone)"));
  SceneObject* camObj = scene.AddRoot(std::make_unique<SceneObject>("Camera"));
  ChaseCamera* cam = camObj->AddComponent<ChaseCamera>();
  Vec3 Behind() const { return car->transform().position() + Vec3{0, cam->height, -cam->distance}; }
};

// A rewind runs the car backwards at speed: the view gives way instead of entering the body.
TEST_F(ChaseCameraMoves, ACarComingBackwardsNeverGetsTheViewInsideIt) {
  rt.Frame(1.0 / 60);
  float nearest = 1e9f;
  for (int i = 0; i < 180; ++i) {
    car->transform().SetPosition({0, 0, -i * 0.5f});  // 30 m/s backwards
    rt.Frame(1.0 / 60);
    nearest = std::min(nearest, Distance(camObj->transform().position(), car->transform().position()));
  }
  EXPECT_GE(nearest, cam->minDistance - 0.01f);
}

TEST_F(ChaseCameraMoves, AfterATeleportAndThroughARewindTheViewIsBehindTheCar) {
  rt.Frame(1.0 / 60);
  car->transform().SetPosition({300, 5, 40});  // a put-back
  rt.Frame(1.0 / 60);
  EXPECT_LT(Distance(camObj->transform().position(), Behind()), 1e-3f);

  auto* rb = car->AddComponent<Rigidbody>();
  rb->isKinematic = true;  // rewinding: the car runs backwards, 30 m/s, and the view stays behind it
  for (int i = 0; i < 60; ++i) {
    car->transform().SetPosition({300, 5, 40 - i * 0.5f});
    rt.Frame(1.0 / 60);
    ASSERT_LT(Distance(camObj->transform().position(), Behind()), 1e-3f) << "frame " << i;
  }
  rb->isKinematic = false;  // the rewind ends: driving on, the view follows smoothly again
  car->transform().SetPosition({300, 5, 60});
  rt.Frame(1.0 / 60);
  car->transform().SetPosition({300, 5, 61});
  rt.Frame(1.0 / 60);
  EXPECT_GT(Distance(camObj->transform().position(), Behind()), 0.5f);
}

}  // namespace
}  // namespace sr

namespace sr {
namespace {

TEST_F(ChaseCameraMoves, AnUprightScreenRaisesTheViewSoTheTallPictureShowsRoadNotSky) {
  Screen::SetPixelSize(1080, 1920);
  rt.Frame(1.0 / 60);
  EXPECT_LT(Distance(camObj->transform().position(), Vec3{0, cam->portraitHeight, -cam->distance}), 1e-3f);
  Screen::SetPixelSize(1280, 720);
  car->transform().SetPosition({0, 0, 300});  // put somewhere: the view cuts behind it
  rt.Frame(1.0 / 60);
  EXPECT_LT(Distance(camObj->transform().position(), Behind()), 1e-3f);
}

}  // namespace
}  // namespace sr
