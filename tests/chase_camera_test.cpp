// The chase camera runs on real time: it keeps following while the game is paused.
#include "cameras/ChaseCamera.h"

#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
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

}  // namespace
}  // namespace sr
