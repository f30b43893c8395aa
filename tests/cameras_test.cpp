// Race cameras and scenery pieces: pan, pinch, look-back, roll, slow motion on contact, swipe
// lanes, spinning scenery and a platform that carries the car.
#include <cmath>

#include "cameras/CameraControlling.h"
#include "cameras/ChangingCamera.h"
#include "cameras/CubeMapRotation.h"
#include "cameras/IntroOrbit.h"
#include "cameras/OnPlayerColliderEfffect.h"
#include "cameras/OrthographicFit.h"
#include "cameras/Paranoma.h"
#include "cameras/PoseAnimation.h"
#include "cameras/RollCamera.h"
#include "cameras/ScrollTex.h"
#include "cameras/Swipe.h"
#include "cameras/SwipeTest.h"
#include "cameras/TriggerMentionForanimation.h"
#include "cameras/TriggerMoveScriptObstacle.h"
#include "cameras/ViewDrag.h"
#include "cameras/ZoomInZoomOut.h"
#include "mechanics_fixture.h"
#include "platform/Camera.h"
#include "platform/Mesh.h"
#include "platform/UI.h"

namespace sr::test {
namespace {

using T = InputEvent::Type;

class CamerasTest : public MechanicsScene {
 protected:
  static void Send(InputEvent e) { InputState::Get().Queue(e); }
  static void Finger(int id, TouchPhase phase, Vec2 p) {
    InputEvent e;
    e.type = T::Touch;
    e.finger = id;
    e.phase = phase;
    e.position = p;
    Send(e);
  }
  static void Pointer(T type, Vec2 p) {
    InputEvent e;
    e.type = type;
    e.position = p;
    Send(e);
  }
  Camera* MainCamera(Vec3 at, Quat facing, bool ortho = false) {
    SceneObject* o = Root("Main Camera", "MainCamera", at);
    o->transform().SetRotation(facing);
    auto* cam = Prepare<Camera>(o);
    cam->orthographic = ortho;
    Wake(o);
    return cam;
  }
  static Quat LookingDown() { return Quat::Euler({90, 0, 0}); }
};

// --- pinch zoom ---------------------------------------------------------------------------

struct PinchCase {
  const char* name;
  float startSize;
  float spreadPerFrame;  // > 0 fingers apart, < 0 together, 0 only one finger down
  float expected;
};

class PinchTest : public CamerasTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, SizeStaysWithinFiveAndTwenty) {
  const PinchCase& c = GetParam();
  Camera* cam = MainCamera({0, 30, 0}, LookingDown(), true);
  cam->orthographicSize = c.startSize;
  Wake(&cam->object());
  auto* zoom = Prepare<ZoomInZoomOut>(&cam->object());
  Wake(&cam->object());
  (void)zoom;
  Finger(1, TouchPhase::Began, {600, 360});
  if (c.spreadPerFrame != 0) Finger(2, TouchPhase::Began, {680, 360});
  Frames(1);
  float gap = 80;
  for (int i = 0; i < 5; ++i) {
    gap += c.spreadPerFrame;
    Finger(1, TouchPhase::Moved, {640 - gap / 2, 360});
    if (c.spreadPerFrame != 0) Finger(2, TouchPhase::Moved, {640 + gap / 2, 360});
    Frames(1);
  }
  EXPECT_FLOAT_EQ(cam->orthographicSize, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinchTest,
    ::testing::Values(PinchCase{"ApartFromFiveStaysFive", 5, 10, 5},
                      PinchCase{"TogetherFromTwentyStaysTwenty", 20, -10, 20},
                      PinchCase{"ApartZoomsIn", 12, 2, 12 - 5 * 1.f},  // |d1 - d2| = 2 px, x 0.5 a frame
                      PinchCase{"OneFingerDoesNotZoom", 12, 0, 12},
                      PinchCase{"StartsOutsideAndIsClampedWithoutTouch", 40, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CamerasTest, MouseWheelZoomsTheSameCamera) {
  Camera* cam = MainCamera({0, 30, 0}, LookingDown(), true);
  cam->orthographicSize = 10;
  Prepare<ZoomInZoomOut>(&cam->object());
  Wake(&cam->object());
  InputEvent e;
  e.type = T::Wheel;
  e.value = 3;
  Send(e);
  Frames(1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
}

// The view holds its region on a landscape and a portrait screen alike; a zoom stays until the
// screen changes shape, which fits the view again.
TEST_F(CamerasTest, AnOrthographicFitHoldsItsRegionOnEveryScreenShape) {
  Camera* cam = MainCamera({0, 30, 0}, LookingDown(), true);
  auto* fit = Prepare<OrthographicFit>(&cam->object());
  fit->halfWidth = 10.76f;
  fit->halfHeight = 6.05f;
  Prepare<ZoomInZoomOut>(&cam->object());
  Wake(&cam->object());
  Frames(1);
  EXPECT_NEAR(cam->orthographicSize, 6.05f, 0.01f) << "16:9: the height binds";
  InputEvent e;
  e.type = T::Wheel;
  e.value = -4;
  Send(e);
  Frames(2);
  EXPECT_NEAR(cam->orthographicSize, 10.05f, 0.01f) << "the wheel's zoom stays";
  Screen::SetPixelSize(1080, 1920);
  Frames(1);
  EXPECT_NEAR(cam->orthographicSize, 10.76f * 1920 / 1080, 0.01f) << "9:16: the width binds";
}

// --- drag pan -----------------------------------------------------------------------------

TEST_F(CamerasTest, DragPanKeepsTheTouchedWorldPointUnderTheFinger) {
  // A wall facing the camera: the ray's x and y on it are what the pan works in.
  SceneObject* wall = Root("Wall", "Untagged", {0, 0, 20});
  Box(wall, {400, 400, 1});
  Camera* cam = MainCamera({0, 0, 0}, Quat::Identity());
  auto* pan = Prepare<CameraControlling>(Root("Pan"));
  Wake(&pan->object());
  Frames(1);
  Vec2 start{500, 300}, end{700, 420};
  Vec2 touched = pan->getWorldPoint(start);
  Finger(1, TouchPhase::Began, start);
  Frames(1);
  Finger(1, TouchPhase::Moved, end);
  Frames(1);
  Vec2 under = pan->getWorldPoint(end);
  EXPECT_NEAR(under.x, touched.x, 0.05f);
  EXPECT_NEAR(under.y, touched.y, 0.05f);
  EXPECT_GT(Length(cam->transform().position()), 0.5f);

  // Two fingers never pan.
  Vec3 before = cam->transform().position();
  Finger(2, TouchPhase::Began, {100, 100});
  Frames(1);
  Finger(1, TouchPhase::Moved, {300, 200});
  Frames(1);
  EXPECT_NEAR(Length(cam->transform().position() - before), 0, 1e-4f);
  EXPECT_EQ(pan->getWorldPoint({640, 360}).x, pan->getWorldPoint({640, 360}).x);
}

TEST_F(CamerasTest, WorldPointOfARayThatHitsNothingIsZero) {
  MainCamera({0, 0, 0}, Quat::Identity());
  auto* pan = Prepare<CameraControlling>(Root("Pan"));
  Wake(&pan->object());
  Vec2 p = pan->getWorldPoint({100, 100});
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

// Where the ray through a screen point meets the ground plane y = 0.
Vec3 GroundUnder(const Camera& cam, Vec2 screen) {
  Ray r = cam.ScreenPointToRay(screen);
  return r.origin + r.direction * (-r.origin.y / r.direction.y);
}

TEST_F(CamerasTest, ViewDragKeepsThePressedGroundPointUnderThePointerWithinItsBounds) {
  Camera* cam = MainCamera({0, 30, 0}, LookingDown());
  auto* drag = Prepare<ViewDrag>(&cam->object());
  Wake(&cam->object());
  Vec2 start{500, 300}, end{700, 420};
  Vec3 pressed = GroundUnder(*cam, start);
  Pointer(T::PointerDown, start);
  Frames(1);
  Pointer(T::PointerMove, {600, 350});
  Frames(1);
  Pointer(T::PointerMove, end);
  Frames(1);
  Vec3 under = GroundUnder(*cam, end);
  EXPECT_NEAR(under.x, pressed.x, 0.02f);
  EXPECT_NEAR(under.z, pressed.z, 0.02f);
  EXPECT_NEAR(cam->transform().position().y, 30, 1e-4f);
  Pointer(T::PointerUp, end);
  Frames(1);

  // A second drag starts from where the first left the view; the bounds stop it at their edge.
  drag->bounded = true;
  drag->minPosition = {-5, 30, -5};
  drag->maxPosition = {5, 30, 5};
  Vec3 before = cam->transform().position();
  Pointer(T::PointerDown, {640, 360});
  Frames(1);
  Pointer(T::PointerMove, {641, 360});
  Frames(1);
  EXPECT_NEAR(cam->transform().position().x, std::clamp(before.x, -5.f, 5.f), 0.1f);
  Pointer(T::PointerMove, {1200, 700});
  Frames(1);
  Vec3 p = cam->transform().position();
  EXPECT_FLOAT_EQ(p.x, -5);
  EXPECT_FLOAT_EQ(std::fabs(p.z), 5);
  EXPECT_FLOAT_EQ(p.y, 30);
  Pointer(T::PointerUp, {1200, 700});
  Frames(1);
  Frames(1);  // released: the view stays
  EXPECT_EQ(cam->transform().position().x, p.x);
}

// --- intro view ---------------------------------------------------------------------------

TEST_F(CamerasTest, TheIntroViewCirclesTheCarAtItsRadiusLookingAtIt) {
  SceneObject* car = Root("car1(Clone)", "Player", {10, 0, 5});
  SceneObject* cam = Root("IntroCamera");
  auto* orbit = Prepare<IntroOrbit>(cam);
  Wake(cam);
  Vec3 first;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    if (i == 0) first = cam->transform().position();
    Vec3 d = cam->transform().position() - car->transform().position();
    EXPECT_NEAR(std::hypot(d.x, d.z), orbit->radius, 1e-3f);
    EXPECT_NEAR(d.y, orbit->height, 1e-3f);
    Vec3 look = Normalize(car->transform().position() + Vec3{0, 0.8f, 0} - cam->transform().position());
    EXPECT_GT(Dot(cam->transform().forward(), look), 0.999f);
  }
  EXPECT_GT(Length(cam->transform().position() - first), 2.f) << "it moves round";
}

// --- look-back ----------------------------------------------------------------------------

TEST_F(CamerasTest, RearViewIsOnWhileTheButtonIsHeldAndOffTheFrameAfterRelease) {
  SceneObject* car = Root("car1(Clone)", "Player");
  SceneObject* rear = Child(car, "RearCamera");
  auto* back = Prepare<Camera>(rear);
  Wake(car);
  SceneObject* control = Root("LookBack");
  auto* button = Prepare<Button>(control);
  auto* look = Prepare<ChangingCamera>(control);
  Wake(control);
  Frames(1);
  EXPECT_EQ(look->Backcamera.get(), back);
  EXPECT_FALSE(back->enabled());
  button->PointerDown();
  Frames(1);
  EXPECT_TRUE(back->enabled());
  button->PointerUp();
  Frames(1);
  EXPECT_FALSE(back->enabled());
  keyboard.Press(Key::C);
  Frames(1);
  EXPECT_TRUE(back->enabled());
  keyboard.Release(Key::C);
  Frames(1);
  EXPECT_FALSE(back->enabled());
}

// --- roll ---------------------------------------------------------------------------------

TEST_F(CamerasTest, RollTurnsFourDegreesForEveryFrameThePointerMoves) {
  MainCamera({0, 0, -10}, Quat::Identity());
  SceneObject* rig = Root("Rig");
  Prepare<RollCamera>(rig);
  Wake(rig);
  Pointer(T::PointerDown, {600, 360});
  Frames(1);
  auto angle = [&] {
    Quat q = rig->transform().rotation();
    return 2 * std::acos(std::min(1.f, std::fabs(q.w))) * 180 / 3.14159265f;
  };
  EXPECT_NEAR(angle(), 0, 1e-3f);
  Pointer(T::PointerMove, {620, 360});  // a small move
  Frames(1);
  EXPECT_NEAR(angle(), 4, 1e-2f);
  Frames(1);  // held still: no turn
  EXPECT_NEAR(angle(), 4, 1e-2f);
  Pointer(T::PointerMove, {900, 360});  // a long move turns the same 4 degrees
  Frames(1);
  EXPECT_NEAR(angle(), 8, 1e-2f);
}

// The menu's island: a drag that starts on it turns it 20 degrees per unit of "Mouse X" (a
// tenth of a pixel), the other way round; one that starts beside it turns nothing.
TEST_F(CamerasTest, PanoramaTurnsOnlyForADragThatStartsOnIt) {
  MainCamera({0, 0, -10}, Quat::Identity());
  SceneObject* island = Root("Island");
  Box(island, {4, 4, 4});
  Prepare<Paranoma>(island);
  Wake(island);
  auto yaw = [&] {
    Vec3 f = island->transform().rotation() * Vec3{0, 0, 1};
    return std::atan2(f.x, f.z) * 180 / 3.14159265f;
  };
  Pointer(T::PointerDown, {10, 10});  // beside it
  Frames(1);
  Pointer(T::PointerMove, {40, 10});
  Frames(1);
  Pointer(T::PointerMove, {640, 360});  // over it, but the drag began beside it
  Frames(1);
  Pointer(T::PointerUp, {640, 360});
  Frames(1);
  EXPECT_NEAR(yaw(), 0, 1e-3f);
  Pointer(T::PointerDown, {640, 360});
  Frames(1);
  Pointer(T::PointerMove, {643, 360});
  Frames(1);
  EXPECT_NEAR(yaw(), -6, 0.01f);
  Pointer(T::PointerMove, {643, 300});  // up and down turns nothing
  Frames(1);
  EXPECT_NEAR(yaw(), -6, 0.01f);
}

// --- slow motion on contact ---------------------------------------------------------------

class SlowMotionTest : public CamerasTest {
 protected:
  OnPlayerColliderEfffect* fx = nullptr;
  SceneObject* overlay = nullptr;
  void SetUp() override {
    CamerasTest::SetUp();
    overlay = Root("CameraFx");
    SceneObject* car = Root("car1(Clone)", "Player");
    fx = Prepare<OnPlayerColliderEfffect>(car);
    fx->cameraFx = overlay;
    Wake(car);
    Frames(1);
  }
  // Real seconds until the game runs at full speed again, stepping 1/60 s frames.
  double RealSecondsOfSlowMotion() {
    int frames = 0;
    while (Time::timeScale() != 1 && frames < 600) {
      EXPECT_TRUE(overlay->activeSelf());
      Frames(1);
      ++frames;
    }
    return frames / 60.0;
  }
  Collision HitBy(SceneObject* other) {
    Collision c;
    c.collider = Prepare<BoxCollider>(other);
    return c;
  }
};

TEST_F(SlowMotionTest, PoliceGivesTwoRealSecondsAndARivalOne) {
  EXPECT_FALSE(overlay->activeSelf());
  SceneObject* police = Root("Police", "Police");
  fx->OnCollisionEnter(HitBy(police));
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_NEAR(RealSecondsOfSlowMotion(), 2.0, 0.05);
  EXPECT_FALSE(overlay->activeSelf());

  SceneObject* rival = Root("Rival", "EnemyCar");
  fx->OnCollisionEnter(HitBy(rival));
  EXPECT_NEAR(RealSecondsOfSlowMotion(), 1.0, 0.05);

  SceneObject* wall = Root("Wall", "Barrier");
  fx->OnCollisionEnter(HitBy(wall));
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SlowMotionTest, APauseInBetweenWaitsAndTheExactSpeedComesBack) {
  Time::SetTimeScale(0.8f);  // some other effect's speed
  SceneObject* police = Root("Police", "Police");
  fx->OnCollisionEnter(HitBy(police));
  Seconds(0.5);
  Time::SetTimeScale(0);  // paused: the reset waits
  Seconds(5);
  EXPECT_TRUE(fx->slowed());
  Time::SetTimeScale(0.5f);  // resumed at the speed it had
  Seconds(1.6);
  EXPECT_FALSE(fx->slowed());
  EXPECT_EQ(Time::timeScale(), 0.8f);
}

TEST_F(SlowMotionTest, ARaceThatEndsMeanwhileKeepsItsOwnSpeedAndARemovedCarRestoresIt) {
  SceneObject* police = Root("Police", "Police");
  fx->OnCollisionEnter(HitBy(police));
  Time::SetTimeScale(1);  // the race ended and set its own speed
  Seconds(3);
  EXPECT_EQ(Time::timeScale(), 1);

  fx->OnCollisionEnter(HitBy(police));
  Scenes::Destroy(&fx->object());
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 1);
}

// --- swipe lanes --------------------------------------------------------------------------

class SwipeLanesTest : public CamerasTest {
 protected:
  Swipe* swipe = nullptr;
  SwipeTest* lanes = nullptr;
  SceneObject* player = nullptr;
  SceneObject* target = nullptr;
  void SetUp() override {
    CamerasTest::SetUp();
    player = Root("Runner");
    target = Root("Bound");
    SceneObject* o = Root("Swipes");
    swipe = Prepare<Swipe>(o);
    swipe->target = target;
    lanes = Prepare<SwipeTest>(o);
    lanes->swipeControls = swipe;
    lanes->player = player;
    Wake(o);
    Frames(1);
  }
  // Presses at (600, 400), drags by (dx, dy) over three frames, returns swipes seen.
  int Drag(float dx, float dy, bool* left = nullptr, bool* right = nullptr) {
    int seen = 0;
    Pointer(T::PointerDown, {600, 400});
    Frames(1);
    for (int i = 1; i <= 3; ++i) {
      Pointer(T::PointerMove, {600 + dx * i / 3, 400 + dy * i / 3});
      Frames(1);
      if (swipe->SwipeLeft() || swipe->SwipeRight()) ++seen;
      if (left) *left = *left || swipe->SwipeLeft();
      if (right) *right = *right || swipe->SwipeRight();
    }
    Pointer(T::PointerUp, {600 + dx, 400 + dy});
    Frames(1);
    return seen;
  }
};

TEST_F(SwipeLanesTest, OnlyDragsLongerThan125PixelsCountOncePerDrag) {
  EXPECT_EQ(Drag(125, 0), 0);
  EXPECT_EQ(Drag(126, 0), 1);
  EXPECT_EQ(Drag(400, 0), 1);   // one per drag, however far
  EXPECT_EQ(Drag(0, -300), 0);  // vertical: nothing
}

TEST_F(SwipeLanesTest, TheTargetsPositionGatesEachDirection) {
  struct Case { float targetX, dx; bool left, right; } cases[] = {
      {400, 200, true, false},     // finger right reports left
      {0, -200, false, true},      // finger left reports right
      {400, -200, true, false},    // right is gated above 300: the left branch takes it
      {-20, 200, false, false},    // left gated below -10
      {-20, -200, false, true},
  };
  for (const Case& c : cases) {
    target->transform().SetPosition({c.targetX, 0, 0});
    bool left = false, right = false;
    Drag(c.dx, 0, &left, &right);
    EXPECT_EQ(left, c.left) << c.targetX << " " << c.dx;
    EXPECT_EQ(right, c.right) << c.targetX << " " << c.dx;
  }
}

TEST_F(SwipeLanesTest, OneRightSwipeMovesThePlayerToTenAtThirtyUnitsASecond) {
  target->transform().SetPosition({0, 0, 0});
  Drag(-200, 0);
  EXPECT_EQ(lanes->desired().x, 1);
  float x = player->transform().position().x;
  EXPECT_NEAR(x, 30.f / 60 * 3, 1e-3f);  // it lands on the second move: three frames of travel
  Seconds(1);
  EXPECT_NEAR(player->transform().position().x, 10, 1e-4f);
}

// --- scenery ------------------------------------------------------------------------------

TEST_F(CamerasTest, SpinningSceneryTurnsAtItsRateAboutItsOwnZ) {
  SceneObject* blades = Root("Blades");
  blades->transform().SetRotation(Quat::Euler({0, 90, 0}));
  Prepare<CubeMapRotation>(blades)->speed = 45;
  Wake(blades);
  Seconds(1);
  Vec3 up = blades->transform().up();
  // 45 degrees about its own z (which points along world -x after the yaw).
  EXPECT_NEAR(up.y, std::cos(3.14159265f / 4), 0.02f);
  EXPECT_NEAR(std::fabs(up.z), std::sin(3.14159265f / 4), 0.02f);
}

TEST_F(CamerasTest, ScrollingTextureShiftsHalfItsSizeASecondWithTheDefaults) {
  SceneObject* water = Root("Water");
  auto* mr = Prepare<MeshRenderer>(water);
  Prepare<ScrollTex>(water);
  Wake(water);
  float t0 = Time::time();
  Vec2 o0 = mr->textureOffset;
  Seconds(2);
  float dt = Time::time() - t0;
  EXPECT_NEAR(mr->textureOffset.x - o0.x, 0.5f * dt, 1e-3f);
  EXPECT_NEAR(mr->textureOffset.y - o0.y, 0.5f * dt, 1e-3f);
}

TEST_F(CamerasTest, ATriggerStartsItsAnimationAndNothingStopsIt) {
  SceneObject* flag = Root("Flag");
  auto* anim = Prepare<PoseAnimation>(flag);
  anim->offset = {0, 4, 0};
  anim->duration = 1;
  anim->SetEnabled(false);
  Wake(flag);
  SceneObject* gate = Root("Gate", "Untagged", {0, 1, 10});
  Box(gate, {10, 4, 2}, true);
  auto* trigger = Prepare<TriggerMentionForanimation>(gate);
  trigger->objGame = anim;
  Wake(gate);
  Road();
  VehicleController* car = Car();
  Seconds(0.5);
  EXPECT_FALSE(anim->enabled());
  car->object().GetComponent<Rigidbody>()->ResetPose({0, 0.7f, 10}, Quat::Identity());
  Seconds(2);
  EXPECT_TRUE(anim->enabled());
  EXPECT_NEAR(flag->transform().position().y, 4, 1e-3f);
}

// A deck sliding sideways with the car parked on it: the car rides at the deck's
// pace, without lagging, bouncing or creeping.
TEST_F(CamerasTest, AMovingPlatformCarriesTheCarWithoutJitter) {
  Road();
  // Moved by its transform with no body of its own: the ride comes from the parenting alone,
  // not from friction as well, which would carry the car twice.
  SceneObject* deck = Root("Deck", "Untagged", {0, 0.25f, 0});
  Box(deck, {8, 0.5f, 10});
  SceneObject* zone = Child(deck, "Zone");
  zone->transform().SetLocalPosition({0, 1.5f, 0});
  Box(zone, {7, 2, 9}, true);
  auto* carry = Prepare<TriggerMoveScriptObstacle>(zone);
  Wake(zone);
  VehicleController* car = Car("car1(Clone)", "Player", {0, 1.3f, 0});
  car->SetEnabled(false);  // parked, brakes held
  Seconds(0.5);
  EXPECT_FALSE(carry->carrying()) << "a contact before the platform knows the player counts";
  // The car drives off and back on once the platform has found it.
  car->object().GetComponent<Rigidbody>()->ResetPose({0, 1.3f, 20}, Quat::Identity());
  Seconds(1);
  car->object().GetComponent<Rigidbody>()->ResetPose({0, 1.3f, 0}, Quat::Identity());
  Seconds(1);
  ASSERT_TRUE(carry->carrying());
  auto* motion = Prepare<PoseAnimation>(deck);
  motion->offset = {12, 0, 0};
  motion->duration = 4;
  Wake(deck);
  float worst = 0;
  Vec3 last = car->transform().position() - deck->transform().position();
  for (int i = 0; i < 200; ++i) {
    Steps(1);
    Vec3 rel = car->transform().position() - deck->transform().position();
    worst = std::max(worst, Length(rel - last));
    last = rel;
  }
  EXPECT_NEAR(deck->transform().position().x, 12, 0.01f);
  EXPECT_LT(worst, 0.01f) << "the car moved against the deck by up to " << worst << " m in a step";
  EXPECT_NEAR(car->transform().position().x, 12, 0.3f);
}

// The same over the coast's first free layout as the generator builds it: the car parked on
// the sliding deck rides back and forth with it, turn-arounds included.
TEST_F(CamerasTest, TheCoastsSlidingDeckCarriesAParkedCar) {
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
  ProgressStore::SetInt("PlayerMode", 1);
  ProgressStore::SetInt("location", 4);
  ASSERT_TRUE(rt.OpenScene(Scenes::IndexOf("Environment 4"), error)) << error;
  SceneObject* deck = Scenes::Find("Layout1/Scenery/SlidingDeck/Deck");
  ASSERT_NE(deck, nullptr);
  auto* carry = deck->Find("Zone")->GetComponent<TriggerMoveScriptObstacle>();
  ASSERT_NE(carry, nullptr);
  SceneObject* car = Scenes::Find("car1(Clone)");
  ASSERT_NE(car, nullptr);
  auto* drive = car->GetComponent<VehicleController>();
  Seconds(1.2);  // the platform knows the player from its first second on
  car->GetComponent<Rigidbody>()->ResetPose(deck->transform().TransformPoint({0, 0.9f, 0}),
                                            deck->transform().rotation());
  float worst = 0, travelled = 0;
  Vec3 last{}, from{};
  for (int i = 0; i < 8 * 60; ++i) {
    drive->enable = false;  // parked with the brakes on, also after the countdown's release
    Frames(1);
    Vec3 rel = deck->transform().InverseTransformPoint(car->transform().position());
    if (i == 60) from = deck->transform().position();  // settled on its springs
    if (i > 60) {
      worst = std::max(worst, Length(rel - last));
      travelled = std::max(travelled, Length(deck->transform().position() - from));
    }
    last = rel;
  }
  EXPECT_TRUE(carry->carrying());
  EXPECT_GT(travelled, 10) << "the deck should have run most of its 14 m";
  EXPECT_LT(worst, 0.01f) << "the car moved against the deck by up to " << worst << " m in a frame";
  EXPECT_LT(Length(last), 1.5f) << "the car should still sit in the middle of the deck";
}

// The menu's island is hidden while anything covers the whole screen, and back when the menu
// shows again: the first-run name entry, the garage's showroom, a settings page over another.
// It first shows on the second frame, so the first one after start-up draws less.
TEST_F(CamerasTest, TheMenusIslandIsHiddenWhileAFullScreenPanelOrTheShowroomCoversIt) {
  std::string error;
  ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
  SceneObject *view = nullptr, *island = nullptr;
  auto open = [&] {
    ASSERT_TRUE(rt.OpenScene(0, error)) << error;
    Frames(1);
    view = Scenes::Find("MenuBackdrop/BackdropCamera");
    island = Scenes::Find("MenuBackdrop/Island");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(island, nullptr);
  };
  ProgressStore::SetString("ProfileName", "Max");  // nothing over the main panel
  open();
  EXPECT_FALSE(view->activeInHierarchy()) << "on the first frame";
  Frames(1);
  EXPECT_TRUE(view->activeInHierarchy()) << "on the second frame";
  EXPECT_TRUE(island->activeInHierarchy()) << "on the second frame";

  ProgressStore::DeleteAll();
  open();
  Frames(1);
  struct Step {
    const char* click;  // a button of MenuCanvas, or null for the state on opening
    bool shown;
  };
  const Step steps[] = {{nullptr, false},  // a fresh store asks for the name first
                        {"NamePanel/OkButton", true},
                        {"MainPanel/GarageButton", false},
                        {"GaragePanel/BackButton", true},
                        {"MainPanel/SettingsButton", false},
                        {"SettingsPanel/ControlButton", false},
                        {"ControlPanel/BackButton", false},
                        {"SettingsPanel/BackButton", true},
                        {"MainPanel/RacesButton", false},
                        {"RacePanel/BackButton", true}};
  for (const Step& s : steps) {
    if (s.click) {
      std::string at = std::string("MenuCanvas/") + s.click;
      SceneObject* o = Scenes::Find(at);
      ASSERT_NE(o, nullptr) << at;
      o->GetComponent<Button>()->Click();
      Frames(1);
    }
    const char* after = s.click ? s.click : "opening";
    EXPECT_EQ(view->activeInHierarchy(), s.shown) << "after " << after;
    EXPECT_EQ(island->activeInHierarchy(), s.shown) << "after " << after;
  }
}

}  // namespace
}  // namespace sr::test
