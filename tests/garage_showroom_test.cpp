// The garage's browsing side: pages, select buttons, showroom, the chosen car, orbit camera
// and turntable.
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "garage/CarBuySelection.h"
#include "garage/CarSelection.h"
#include "garage/GarageTouchRotation.h"
#include "garage/RotateCar.h"
#include "garage/SelectedCarShow.h"
#include "garage/selectCarFromGarage.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "progress/StoreKeys.h"
#include "race_fixture.h"

namespace sr::racetest {
namespace {

// Exercises the garage's browsing components on scene objects: each test builds what it needs,
// hands it to one component, and reads back what is shown, what was stored or where a transform
// ended up. Objects makes a numbered row of scene objects and ShownIndices turns such a row back
// into the positions that are visible, so many checks compare short index lists. The orbit tests
// add an input system and queue touches that take effect when a frame runs. The stored car, the
// page number, the input state and the screen size outlive a single component, so the tests set or
// reset them around their checks.
struct GarageScene : RaceScene {
  std::vector<Ref<SceneObject>> Objects(const std::string& prefix, int n, bool active = true) {
    std::vector<Ref<SceneObject>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(Root(prefix + std::to_string(i), active));
    return out;
  }
  // Keeps list order, so one comparison with {5} proves both that object 5 is shown and that the
  // rest are hidden.
  static std::vector<int> ShownIndices(const std::vector<Ref<SceneObject>>& list) {
    std::vector<int> out;
    for (size_t i = 0; i < list.size(); ++i)
      if (Shown(list[i].get())) out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(GarageScene, BrowserStepsThroughTenPagesWithoutWrapping) {
  CarSelection::carPanelNo = 6;  // left over from an earlier visit to the garage
  std::vector<Ref<SceneObject>> pages = Objects("Page", 10, false), tiles = Objects("Tile", 3);
  auto* browser = Make<CarSelection>("Browser", [&](CarSelection& c) {
    c.carPanel = pages;
    c.leftButton = Root("Left");
    c.rightButton = Root("Right", false);
    c.carButton = tiles;
  });
  pages[0]->SetActive(true);
  // After this frame the left-over 6 must be 0, and both visible changes must be the browser's
  // doing: the right button was made hidden and the tiles were made shown.
  Frames(1);
  EXPECT_EQ(CarSelection::carPanelNo, 0);
  EXPECT_FALSE(Shown(browser->leftButton.get()));
  EXPECT_TRUE(Shown(browser->rightButton.get()));
  EXPECT_TRUE(ShownIndices(tiles).empty());

  // Nine steps lead from page 0 to page 9, the last of ten, where the right button must disappear.
  for (int page = 1; page <= 9; ++page) {
    browser->RightButton();
    EXPECT_EQ(ShownIndices(pages), std::vector<int>{page});
    EXPECT_TRUE(Shown(browser->leftButton.get())) << page;
    EXPECT_EQ(Shown(browser->rightButton.get()), page < 9) << page;
  }
  // The first step back lands on page 8, so the right button must return at once; the left one
  // goes only at page 0.
  for (int page = 8; page >= 0; --page) {
    browser->LeftButtonFunction();
    EXPECT_EQ(ShownIndices(pages), std::vector<int>{page});
    EXPECT_EQ(Shown(browser->leftButton.get()), page > 0) << page;
    EXPECT_TRUE(Shown(browser->rightButton.get())) << page;
  }
  // 10 is one past the last page index, so no page matches and all ten end up hidden.
  browser->HideShowCars(10);
  EXPECT_TRUE(ShownIndices(pages).empty());
}

TEST_F(GarageScene, SelectButtonsStoreCarsOneToTenOnly) {
  const TypeInfo* type = ComponentRegistry::Get().Find("selectCarFromGarage");
  ASSERT_NE(type, nullptr);
  auto* select = Make<selectCarFromGarage>("Select", [](selectCarFromGarage&) {});
  Time::SetTargetFrameRate(30);
  Frames(1);
  EXPECT_EQ(Time::targetFrameRate(), 60);
  for (int k = 1; k <= 10; ++k) {
    const MethodInfo* m = type->FindMethod("Car" + std::to_string(k) + "select");
    ASSERT_NE(m, nullptr) << k;
    m->call(*select, {});
    EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), k == 1 ? 1 : k - 1) << "car " << k << " is not owned yet";
    if (k > 1) ProgressStore::SetInt(PurchaseKey(k), k);
    m->call(*select, {});
    EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), k) << "bought";
  }
  EXPECT_EQ(type->FindMethod("Car11select"), nullptr);
}

TEST_F(GarageScene, ShowroomShowsOneCarAndOpencarStoresItsNumber) {
  std::vector<Ref<SceneObject>> cars = Objects("Car", 12), details = Objects("Details", 12),
                                names = Objects("Name", 12);
  auto* room = Make<CarBuySelection>("Showroom", [&](CarBuySelection& c) {
    c.AllCars = cars;
    c.Cardetails = details;
    c.carName = names;
  });
  ProgressStore::SetInt(kPlayerCarSelection, 3);
  room->CarNumber(5);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), 3);
  for (auto* list : {&cars, &details, &names}) EXPECT_EQ(ShownIndices(*list), std::vector<int>{5});

  room->Opencar(0);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), 1);
  // SELECT under a padlock, reached by keyboard focus or a script, stores nothing.
  room->Opencar(11);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), 1);
  ProgressStore::SetInt(PurchaseKey(12), 12);
  room->Opencar(11);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), 12);
  EXPECT_EQ(ShownIndices(cars), std::vector<int>{11});

  // An index past the arrays is refused rather than read outside them.
  room->Opencar(12);
  room->CarNumber(-1);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), 12);
  EXPECT_EQ(ShownIndices(cars), std::vector<int>{11});
}

TEST_F(GarageScene, ChosenCarShowFillsAnAbsentChoiceWithCarOneOnly) {
  struct Case { int stored, expectStored; std::vector<int> shown; };
  // Stored numbers count from 1, so 4 shows index 3. The 0 stands for no stored choice, which
  // becomes 1 and shows index 0. 13 and -2 match none of the twelve cars: they stay stored and
  // nothing is shown.
  for (const Case& c : {Case{0, 1, {0}}, Case{4, 4, {3}}, Case{12, 12, {11}}, Case{13, 13, {}}, Case{-2, -2, {}}}) {
    ProgressStore::DeleteAll();
    if (c.stored) ProgressStore::SetInt(kPlayerCarSelection, c.stored);
    std::vector<Ref<SceneObject>> cars = Objects("Car", 12), details = Objects("Details", 12),
                                  names = Objects("Name", 12);
    auto* show = Make<SelectedCarShow>("Chosen", [&](SelectedCarShow& s) {
      s.allcars = cars;
      s.allcarsdetail = details;
      s.Carname = names;
    });
    Frames(1);
    EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), c.expectStored) << c.stored;
    EXPECT_EQ(show->shownCar(), c.expectStored);
    for (auto* list : {&cars, &details, &names}) EXPECT_EQ(ShownIndices(*list), c.shown) << c.stored;
  }
}

TEST_F(GarageScene, TurntableSpinsAtItsRate) {
  auto* table = Make<RotateCar>("Turntable", [](RotateCar& r) { r.speed = 45; });
  // 45 degrees a second for 2 s gives 90, far from the point where an Euler angle wraps.
  Seconds(2);
  EXPECT_NEAR(table->transform().eulerAngles().y, 90, 0.5f);
}

TEST(GarageTouchRotationClamp, WrapsBy720ThenClamps) {
  struct Case { float angle, expect; };
  // -730 + 720 = -10 and 750 - 720 = 30 are within the limits. 1500 loses 720 only once, leaving
  // 780, which clamps to 80; wrapping repeatedly would have given 60.
  for (Case c : {Case{-30, -20}, Case{100, 80}, Case{45, 45}, Case{-730, -10}, Case{750, 30}, Case{1500, 80}})
    EXPECT_FLOAT_EQ(GarageTouchRotation::ClampAngle(c.angle, -20, 80), c.expect) << c.angle;
}

struct OrbitTest : GarageScene {
  InputSystem input;
  InputState& in = InputState::Get();
  SceneObject* car = nullptr;
  GarageTouchRotation* orbit = nullptr;

  void SetUp() override {
    GarageScene::SetUp();
    // The input state is shared by the whole process, so a finger left down by another test would
    // change how many fingers the orbit sees.
    in.Reset();
    rt.AddSubsystem(&input);
    car = Root("Car");
    car->transform().SetLocalPosition({3, 0, 4});
    // The camera is placed only after its pose, target and distance are set, because the orbit
    // takes its first yaw (30) and pitch (15) from that pose.
    auto cam = Pending("Camera");
    cam->transform().SetLocalEulerAngles({15, 30, 0});
    orbit = Prepare<GarageTouchRotation>(*cam);
    orbit->target = car;
    orbit->distance = 6;
    Place(std::move(cam));
  }
  void TearDown() override { in.Reset(); }
  // Only queues the event. Fingers queued before the same Frames call therefore arrive together.
  void Finger(int id, TouchPhase phase, Vec2 p) {
    InputEvent e;
    e.type = InputEvent::Type::Touch;
    e.finger = id;
    e.phase = phase;
    e.position = p;
    in.Queue(e);
  }
  // A one-finger drag of dy canvas pixels per frame (negative: up the screen).
  void Drag(float dy, int frames) {
    Finger(1, TouchPhase::Began, {640, 360});
    Frames(1);
    Vec2 at{640, 360};
    for (int i = 1; i <= frames; ++i) {
      // Measured from the start point, not the last one: Drag(-600, 10) ends at (1040, -5640), far
      // off the screen, and the movement must still count.
      at = {640 + 40.f * i, 360 + dy * i};
      Finger(1, TouchPhase::Moved, at);
      Frames(1);
    }
    Finger(1, TouchPhase::Ended, at);
    Frames(1);
  }
  void ExpectOnOrbit() {
    // The offset runs from the car to the camera, so a camera facing the car has a forward vector
    // opposite to it and the dot product is -1.
    Vec3 offset = orbit->transform().position() - car->transform().position();
    EXPECT_NEAR(Length(offset), 6, 1e-3f);
    // The camera looks at the car.
    EXPECT_NEAR(Dot(Normalize(orbit->transform().forward()), Normalize(offset)), -1, 1e-3f);
  }
};

TEST_F(OrbitTest, StartsFromItsPoseAndDragTurnsYawFreelyAndPitchWithinLimits) {
  Frames(1);
  EXPECT_NEAR(orbit->yaw(), 30, 1e-3f);
  EXPECT_NEAR(orbit->pitch(), 15, 1e-3f);
  ExpectOnOrbit();

  Drag(-600, 10);  // far up the screen
  EXPECT_FLOAT_EQ(orbit->pitch(), 80);
  // Ten moves of 40 pixels at one degree per 60 pixels add about 6.7 degrees, whether or not pitch
  // has hit its limit.
  EXPECT_NEAR(orbit->yaw(), 30 + 40 * 10 / 60.f, 1e-2f);
  ExpectOnOrbit();
  Drag(600, 10);
  EXPECT_FLOAT_EQ(orbit->pitch(), -20);
  ExpectOnOrbit();
}

TEST_F(OrbitTest, TwoFingersDoNotTurnButTheCameraStillFollowsAndClamps) {
  orbit->yMaxLimit = 10;  // the start pitch of 15 is now out of range
  Finger(1, TouchPhase::Began, {300, 300});
  Finger(2, TouchPhase::Began, {900, 300});
  Frames(1);
  Finger(1, TouchPhase::Moved, {500, 100});
  Finger(2, TouchPhase::Moved, {700, 600});
  // The car moves in the same frame as the fingers, so the distance check fails if a two-finger
  // touch skips the follow step as well as the turning.
  car->transform().SetLocalPosition({-5, 1, 2});
  Frames(1);
  EXPECT_NEAR(orbit->yaw(), 30, 1e-3f);
  EXPECT_FLOAT_EQ(orbit->pitch(), 10);
  ExpectOnOrbit();
}

TEST_F(OrbitTest, AnUprightScreenBacksTheCameraOffUntilTheCarFits) {
  orbit->object().AddComponent<Camera>()->fieldOfView = 42;
  orbit->fitWidth = 6.5f;
  Screen::SetPixelSize(1280, 720);
  // Half of 6.5 over tan(21°) × 1280/720 needs a distance of only about 4.8, so the set 6 stands.
  EXPECT_FLOAT_EQ(orbit->orbitDistance(), 6);  // wide enough already
  Screen::SetPixelSize(1080, 1920);
  float upright = orbit->orbitDistance();
  Frames(1);
  // The screen size is shared, so it is put back before the checks. No frame runs after this, so
  // the camera still stands where the upright frame put it, about 15 away.
  Screen::SetPixelSize(1280, 720);
  EXPECT_NEAR(upright, 6.5f / 2 / (std::tan(21 * 3.14159265f / 180) * 1080 / 1920), 0.01f);
  EXPECT_NEAR(Length(orbit->transform().position() - car->transform().position()), upright, 1e-3f);
}

TEST_F(OrbitTest, WithoutATargetTheCameraStaysPut) {
  orbit->target = Ref<SceneObject>();
  Vec3 before = orbit->transform().position();
  Drag(-50, 5);
  EXPECT_EQ(orbit->transform().position(), before);
}

}  // namespace
}  // namespace sr::racetest
