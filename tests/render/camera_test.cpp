// Camera helpers the game uses for dragging and pointing: screen, viewport and world points
// map back and forth for perspective and orthographic views and for a part-screen viewport.
#include <gtest/gtest.h>

#include "../scene_kit.h"

namespace sr {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraTest : ::testing::Test {
  Runtime rt;
  testkit::SceneKit kit{rt};
  void SetUp() override { rt.OpenEmptyScene("cams"); }
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  Camera* cam = kit.MainCamera({3, 10, -4}, {0, 0, 20});
  struct Case {
    bool ortho;
    Vec2 vmin, vmax;
  };
  for (Case c : {Case{false, {0, 0}, {1, 1}}, Case{true, {0, 0}, {1, 1}}, Case{false, {0.6f, 0.05f}, {0.95f, 0.35f}}}) {
    cam->orthographic = c.ortho;
    cam->viewportMin = c.vmin;
    cam->viewportMax = c.vmax;
    for (Vec3 s : {Vec3{640, 360, 12}, Vec3{1000, 100, 30}, Vec3{800, 200, 5}}) {
      Vec3 w = cam->ScreenToWorldPoint(s);
      ExpectNear(cam->WorldToScreenPoint(w), s, 2e-3f);
      Ray r = cam->ScreenPointToRay({s.x, s.y});
      // The ray passes through the world point at that screen position.
      Vec3 toPoint = w - r.origin;
      ExpectNear(Normalize(toPoint), r.direction, 1e-4f);
    }
  }
}

TEST_F(CameraTest, ViewportPointsAreYUpAcrossTheCamerasRectangle) {
  Camera* cam = kit.MainCamera({0, 0, 0}, {0, 0, 1});
  cam->viewportMin = {0.5f, 0};
  cam->viewportMax = {1, 0.5f};
  ExpectNear(cam->ScreenToViewportPoint({640, 360, 0}), {0, 0, 0});
  ExpectNear(cam->ScreenToViewportPoint({1280, 0, 0}), {1, 1, 0});
  EXPECT_NEAR(cam->aspect(), 16.f / 9, 1e-4);
  cam->viewportMax = {1, 1};
  ExpectNear(cam->ScreenPointToRay({960, 360}).direction, {0, 0, 1}, 1e-5f);
  ExpectNear(cam->ViewportToScreenPoint({0.5f, 1, 0}), {960, 0, 0});
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstDrawn) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* rear = kit.Obj("Rear")->AddComponent<Camera>();
  rear->depth = 2;
  auto* intro = kit.Obj("Intro")->AddComponent<Camera>();
  intro->depth = -1;
  EXPECT_EQ(Camera::main(), intro);
  Camera* tagged = kit.MainCamera({0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(Camera::main(), tagged);
  tagged->object().SetActive(false);
  EXPECT_EQ(Camera::main(), intro);
}

}  // namespace
}  // namespace sr
