// The map, the stage and level buttons, and career progression from win to map.
#include <gtest/gtest.h>

#include <set>

#include "frontend/CameraMoveMapSect.h"
#include "frontend/ChapterStageGate.h"
#include "frontend/LevelSelection.h"
#include "frontend/LoadingPage.h"
#include "frontend/MapCameraControl.h"
#include "frontend/MapSelection.h"
#include "frontend/MappingManager.h"
#include "frontend/UnlockedLevelSystem.h"
#include "modes/GameManagerFly.h"
#include "engine/runtime/Runtime.h"
#include "frontend_fixture.h"
#include "mechanics_fixture.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "progress/ChapterProgress.h"
#include "progress/StoreKeys.h"
#include "race/GameManagerForChapter.h"

namespace sr::fronttest {
namespace {

using racetest::Shown;

// Career progress is checked here from the stored keys to what the map and level screens show. The
// first tests build small scenes in code: they write keys, create the components, step a frame so
// these read the store, then look at panels, buttons, scene changes and the keys written back. The
// last group opens the game's own scenes and clicks buttons by path, which checks the wiring as
// well. Keys have to be stored before the component that reads them starts, and tests that cover
// several cases call SetUp again to begin each one from a new scene.
struct MapTest : FrontScene {
  SceneObject *modes = nullptr, *places = nullptr;
  std::array<SceneObject*, 5> panels{};
  MapSelection* map = nullptr;
  MappingManager* manager = nullptr;

  void Open() {
    modes = Root("Modes");
    places = Root("Places");
    // Index e holds the panel of environment e + 1, so panels[1] belongs to environment 2. They
    // start hidden, so a shown panel was opened by the map.
    for (int e = 0; e < 5; ++e) panels[e] = Root("StagePanel" + std::to_string(e + 1), false);
    auto o = Pending("Map");
    map = Prepare<MapSelection>(*o);
    manager = Prepare<MappingManager>(*o);
    map->startingmode = modes;
    map->mapselective = places;
    for (SceneObject* p : panels) {
      map->levelDesign.push_back(p);
      map->hidingobject.push_back(p);
    }
    map->gamehideobject = {places};
    // The object joins the scene only after its fields are filled, because the components use them
    // as they start.
    Place(std::move(o));
    Frames(1);
  }
};

TEST_F(MapTest, FreeModeOpensTheEnvironmentAtOnceAndLeavesLocation) {
  // Differs from the environment chosen below, so an overwritten location would be noticed.
  ProgressStore::SetInt(kLocation, 5);
  Open();
  map->FreemodeButton();
  EXPECT_FALSE(Shown(modes));
  map->Environmentselect(3);
  EXPECT_EQ(SceneAfterAFrame(), "Environment 3");
  // Environment scenes sit one above their number in the build list: environment 3 is index 4.
  EXPECT_EQ(rt.activeScene()->buildIndex(), 4);
  EXPECT_EQ(ProgressStore::GetInt(kLocation), 5);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerMode), 1);
}

TEST_F(MapTest, CareerAndAFreshStoreOpenTheStagePanelWithItsTrueLocks) {
  for (bool career : {true, false}) {  // a store where no mode was ever chosen follows career
    SetUp();
    // The map starts on environment 1; environment 2 has three stages open.
    ProgressStore::SetInt(kLocation, 1);
    ProgressStore::SetInt(EnvironmentLevelUnlockedKey(2), 3);
    Open();
    std::vector<SceneObject*> covers;
    for (int i = 0; i < 4; ++i) covers.push_back(Child(panels[1], "Cover" + std::to_string(i)));
    for (SceneObject* c : covers) manager->stageunlockEnv2.push_back(c);
    for (int i = 0; i < 4; ++i) manager->stageEnv2.push_back(Child(panels[1], "Marker")->AddComponent<Image>());
    if (career) map->CarrerButton();
    map->Environmentselect(2);
    EXPECT_EQ(ProgressStore::GetInt(kLocation), 2);
    EXPECT_TRUE(Shown(panels[1]));
    EXPECT_FALSE(Shown(places));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(covers[i]), i >= 2) << "cover " << i;
    EXPECT_EQ(ProgressStore::GetInt(PreviousStageKey(2)), 3);
    EXPECT_EQ(SceneAfterAFrame(), "race") << "no scene change";
    map->BackButtonProcess();
    EXPECT_FALSE(Shown(panels[1]));
    EXPECT_TRUE(Shown(places));
  }
}

TEST_F(MapTest, DirectNextReopensTheStoredEnvironmentsPanelOnce) {
  ProgressStore::SetInt(kDirectNext, 1);
  ProgressStore::SetInt(kLocation, 4);
  Open();
  // The flag is used up as the map starts, so a later visit opens normally.
  EXPECT_EQ(ProgressStore::GetInt(kDirectNext), 0);
  EXPECT_TRUE(Shown(panels[3]));
  EXPECT_FALSE(Shown(places));
  EXPECT_FALSE(Shown(modes));
}

struct PresentationTest : FrontScene {
  std::vector<SceneObject*> covers;
  std::vector<Image*> markers;
  RectTransform* strip = nullptr;
  MappingManager* Present() {
    covers.clear();
    markers.clear();
    strip = Root("Strip")->AddComponent<RectTransform>();
    strip->SetLaidOutRect({0, 0}, {1280, 100});
    for (int i = 0; i < 4; ++i) {
      covers.push_back(Root("Cover" + std::to_string(i)));
      SceneObject* m = Root("Marker" + std::to_string(i));
      // Markers are 40 wide and 200 apart, which puts their centres at x 320, 520, 720 and 920.
      m->AddComponent<RectTransform>()->SetLaidOutRect({300.f + 200 * i, 0}, {340.f + 200 * i, 40});
      markers.push_back(m->AddComponent<Image>());
    }
    return Make<MappingManager>("Manager", [&](MappingManager& m) {
      for (SceneObject* c : covers) m.stageunlockEnv3.push_back(c);
      for (Image* i : markers) m.stageEnv3.push_back(i);
      m.canvasposition = strip;
      m.numbergoes = 100;
      m.selectcolor = Color{1, 0, 0, 1};
    });
  }
};

TEST_F(PresentationTest, NewProgressShowsAtOnceAndLaterVisitsScrollToTheCurrentMarker) {
  ProgressStore::SetInt(kLocation, 3);
  ProgressStore::SetInt(EnvironmentLevelUnlockedKey(3), 4);
  ProgressStore::SetInt(PreviousStageKey(3), 1);
  testkit::LogLines log;
  Present();
  Frames(1);
  // With 4 stages unlocked the first three covers go and the last stays.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(covers[i]), i == 3) << i;
  // The select colour has no green, so a green of zero shows that the tint was applied. Four
  // unlocked stages select index 2.
  EXPECT_EQ(markers[2]->color.g, 0.f) << "marker 2 is tinted";
  EXPECT_EQ(strip->offsetMin.x, -50.f) << "no scroll on the visit that shows the new state";
  // Storing the shown state is what makes the next visit count as an old one, which scrolls.
  EXPECT_EQ(ProgressStore::GetInt(PreviousStageKey(3)), 4);
  EXPECT_EQ(log.Count("new lock"), 1);

  SetUp();  // the next visit: the same state, and the strip brings marker 2 (centre x 720) to x 100
  ProgressStore::SetInt(kLocation, 3);
  ProgressStore::SetInt(EnvironmentLevelUnlockedKey(3), 4);
  ProgressStore::SetInt(PreviousStageKey(3), 4);
  Present();
  Frames(1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(covers[i]), i == 3) << i;
  // The strip moves by the target minus the marker's centre, 100 - 720 = -620, from its resting
  // offset of -50 to -670.
  EXPECT_FLOAT_EQ(strip->offsetMin.x, -50.f + 100 - 720);
  EXPECT_EQ(log.Count("old lock"), 1);
}

TEST_F(PresentationTest, NothingStoredUncoversNothingButStoresZero) {
  ProgressStore::SetInt(kLocation, 3);
  Present();
  Frames(1);
  for (SceneObject* c : covers) EXPECT_TRUE(Shown(c));
  // An offset of -50 is the strip's value when nothing has scrolled it.
  EXPECT_EQ(strip->offsetMin.x, -50.f);
  EXPECT_EQ(ProgressStore::GetInt(PreviousStageKey(3)), 0);
  // Outside 1 to 5 nothing is shown and nothing stored.
  SetUp();
  ProgressStore::SetInt(kLocation, 0);
  Present();
  Frames(1);
  EXPECT_EQ(ProgressStore::GetInt(PreviousStageKey(3)), 0);
}

struct ArrowTest : FrontScene {
  SceneObject* camera = nullptr;
  CameraMoveMapSect* arrow = nullptr;
  // The camera is placed before the arrow is made, since the arrow keeps pointers to both the
  // camera object and its control.
  void Arrow(pressbutton direction, Vec3 start) {
    auto cam = Pending("MapCamera");
    cam->transform().SetPosition(start);
    MapCameraControl* control = Prepare<MapCameraControl>(*cam);
    camera = Place(std::move(cam));
    arrow = Make<CameraMoveMapSect>("ArrowButton", [&](CameraMoveMapSect& a) {
      a.pressbuttonsection = static_cast<int>(direction);
      a.cameratrans = camera;
      a.mapp = control;
    });
    Frames(1);
  }
  Vec3 At() const { return camera->transform().position(); }
};

TEST_F(ArrowTest, HeldArrowsStopOneStepPastTheirBounds) {
  // A held arrow tests the bound before it moves, so the camera may pass it by up to one step of
  // about 0.333. Going up from 89.9 it ends near 90.23.
  const float step = 20.f / 60.f;  // panspeed x the frame time
  struct Case {
    pressbutton direction;
    Vec3 start;
    float Vec3::*axis;
    float bound;
    int sign;
  };
  for (Case c : {Case{pressbutton::UP, {600, 10, 89.9f}, &Vec3::z, 90, 1},
                 Case{pressbutton::DOWN, {600, 10, 50.2f}, &Vec3::z, 50, -1},
                 Case{pressbutton::RIGHT, {799.9f, 10, 70}, &Vec3::x, 800, 1},
                 Case{pressbutton::LEFT, {485.2f, 10, 70}, &Vec3::x, 485, -1}}) {
    SetUp();
    Arrow(c.direction, c.start);
    arrow->OnPointerDown();
    // Without a bound 30 frames would carry the camera 10 units, far more than the one step
    // allowed.
    Frames(30);
    const float end = At().*c.axis;
    // The sign turns the overshoot positive for arrows that move towards smaller values too, so
    // one pair of checks serves the four directions.
    EXPECT_GT(c.sign * (end - c.bound), 0.f) << "past the bound";
    EXPECT_LE(c.sign * (end - c.bound), step + 1e-3f) << "by at most one step";
    EXPECT_FLOAT_EQ(At().y, 10.f);
  }
}

TEST_F(ArrowTest, HeldPanKeysStopOneStepPastTheArrowsBounds) {
  const float step = 20.f / 60.f;
  struct Case {
    Key key;
    Vec3 start;
    float Vec3::*axis;
    float bound;
    int sign;
  };
  test::TestKeyboard keyboard;
  for (Case c : {Case{Key::W, {600, 10, 89.9f}, &Vec3::z, 90, 1}, Case{Key::S, {600, 10, 50.2f}, &Vec3::z, 50, -1},
                 Case{Key::D, {799.9f, 10, 70}, &Vec3::x, 800, 1}, Case{Key::A, {485.2f, 10, 70}, &Vec3::x, 485, -1}}) {
    SetUp();
    InputState::Get().Reset();
    rt.AddSubsystem(&keyboard);
    Arrow(pressbutton::UP, c.start);  // the arrow stays unpressed: the key pans
    keyboard.Press(c.key);
    Frames(30);
    keyboard.Release(c.key);
    Frames(1);
    const float end = At().*c.axis;
    EXPECT_GT(c.sign * (end - c.bound), 0.f) << "past the bound";
    EXPECT_LE(c.sign * (end - c.bound), step + 1e-3f) << "by at most one step";
    rt.RemoveSubsystem(&keyboard);
  }
  InputState::Get().Reset();
}

TEST_F(ArrowTest, ReleasingOrHidingTheArrowStopsThePan) {
  Arrow(pressbutton::RIGHT, {600, 10, 70});
  arrow->OnPointerDown();
  Frames(3);
  arrow->OnPointerUp();
  const float released = At().x;
  Frames(3);
  EXPECT_FLOAT_EQ(At().x, released);
  arrow->Press(1);
  Frames(2);
  EXPECT_GT(At().x, released);
  // Hiding has to drop the held state by itself, because no pointer release is sent here. Showing
  // the arrow again must not resume the pan.
  arrow->object().SetActive(false);  // its panel goes away under the finger
  arrow->object().SetActive(true);
  const float hidden = At().x;
  Frames(3);
  EXPECT_FLOAT_EQ(At().x, hidden);
}

TEST_F(FrontScene, LevelSelectionStoresUnderTheLocationsKeyAndTheSceneBeforeLoading) {
  // Location 2 writes the level under environment 2's key alone. Location 0 names no environment,
  // so none of the five keys may change.
  for (int location : {2, 0}) {
    SetUp();
    ProgressStore::SetInt(kLocation, location);
    Make<LevelSelection>("Levels", [](LevelSelection&) {})->Callingthelevel(7);
    for (int e = 1; e <= 5; ++e)
      EXPECT_EQ(ProgressStore::GetInt(EnvironmentLevelKey(e)), location == e ? 7 : 0) << location << " " << e;
  }
  SetUp();
  Make<LoadingPage>("Page", [](LoadingPage&) {});
  auto* levels = Make<LevelSelection>("Levels", [](LevelSelection&) {});
  levels->Callthescene(5);
  EXPECT_EQ(ProgressStore::GetInt(kScene), 5);
  // The argument is a build index, not an environment number: index 5 is Environment 4.
  EXPECT_EQ(SceneAfterLoad(), "Environment 4");
  SetUp();
  Make<LevelSelection>("Levels", [](LevelSelection&) {})->BackButton();
  EXPECT_EQ(SceneAfterAFrame(), "mainmenu") << "directly, without the loading screen";
}

TEST_F(FrontScene, TheLevelListOpensButtonsUpToTheHighestLevelWon) {
  struct Case {
    int won, open;
  };
  // The number of open buttons is the highest level won plus one, held between none and the ten in
  // the list: 3 opens 4, 25 opens 10 and -1 opens 0.
  for (Case c : {Case{0, 1}, Case{3, 4}, Case{25, 10}, Case{-1, 0}}) {
    SetUp();
    ProgressStore::SetInt(kUnlockedFunction, c.won);
    std::vector<Button*> buttons;
    for (int i = 0; i < 10; ++i) buttons.push_back(MakeButton("Level" + std::to_string(i + 1)));
    Make<UnlockedLevelSystem>("Levels", [&](UnlockedLevelSystem& u) {
      for (Button* b : buttons) u.LevelButton.push_back(b);
    });
    Frames(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buttons[i]->interactable, i < c.open) << "won " << c.won << ", button " << i;
  }
}

TEST_F(FrontScene, TheLevelListStoresItsChoiceWithTheEnvironmentAsLocation) {
  Make<LoadingPage>("Page", [](LoadingPage&) {});
  auto* levels = Make<UnlockedLevelSystem>("Levels", [](UnlockedLevelSystem&) {});
  levels->SelectionmOde(2);
  levels->LevelCalling(6);
  levels->Environmentacess4(3);
  levels->SceneCalling(5);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerMode), 2);
  EXPECT_EQ(ProgressStore::GetInt(kGamelevel), 6);
  EXPECT_EQ(ProgressStore::GetInt(EnvironmentLevelKey(4)), 3);
  EXPECT_EQ(ProgressStore::GetInt(kLocation), 4) << "the environment, not the build index";
  EXPECT_EQ(SceneAfterLoad(), "Environment 4");
  // A scene that is no environment leaves the map's choice alone.
  SetUp();
  ProgressStore::SetInt(kLocation, 3);
  Make<LoadingPage>("Page", [](LoadingPage&) {});
  Make<UnlockedLevelSystem>("Levels", [](UnlockedLevelSystem&) {})->SceneCalling(9);
  EXPECT_EQ(ProgressStore::GetInt(kLocation), 3);
}

TEST_F(FrontScene, RandomPressesAnOpenLevelOfARealEnvironment) {
  struct Case {
    int won;
    std::set<int> scenes;
  };
  // Ten levels over five environments; a fresh store has level 1 open only, a negative mark none.
  for (const Case& c : {Case{9, {2, 3, 4, 5, 6}}, Case{0, {2}}, Case{-1, {}}}) {
    std::set<int> landed;
    Random::Seed(11);
    for (int i = 0; i < 40; ++i) {
      SetUp();
      ProgressStore::SetInt(kUnlockedFunction, c.won);
      Make<LoadingPage>("Page", [](LoadingPage&) {});
      std::vector<Button*> buttons;
      for (int n = 1; n <= 10; ++n) buttons.push_back(MakeButton("Level" + std::to_string(n)));
      auto* levels = Make<UnlockedLevelSystem>("Levels", [&](UnlockedLevelSystem& u) {
        for (Button* b : buttons) u.LevelButton.push_back(b);
      });
      for (int n = 1; n <= 10; ++n)
        buttons[n - 1]->onClick.AddListener([levels, n] { levels->SceneCalling((n - 1) % 5 + 2); });
      Frames(1);
      levels->LOadLevel();
      if (c.scenes.empty()) {
        EXPECT_EQ(SceneAfterAFrame(), "race") << "nothing open, nothing loads";
        continue;
      }
      SceneAfterLoad();
      landed.insert(rt.activeScene()->buildIndex());
      EXPECT_EQ(ProgressStore::GetInt(kLocation), rt.activeScene()->buildIndex() - 1);
    }
    EXPECT_EQ(landed, c.scenes) << "won " << c.won;
  }
}

TEST_F(FrontScene, AFreshStoreOpensOnlyStageOneAndEachWinOpensTheNext) {
  struct Panel {
    int first, count;
  };
  // First stage and stage count of each environment's panel. The ranges must join without gaps, as
  // the buttons are gathered into one list where stage s is at index s - 1.
  const Panel panels[] = {{1, 5}, {6, 5}, {11, 5}, {16, 4}, {20, 4}};
  auto gates = [&] {
    std::vector<Button*> all;
    for (Panel p : panels) {
      std::vector<Button*> buttons;
      for (int i = 0; i < p.count; ++i) buttons.push_back(MakeButton("Stage" + std::to_string(p.first + i)));
      Make<ChapterStageGate>("Gate", [&](ChapterStageGate& g) {
        g.firstStage = p.first;
        for (Button* b : buttons) g.stageButtons.push_back(b);
      });
      all.insert(all.end(), buttons.begin(), buttons.end());
    }
    Frames(1);
    return all;
  };
  std::vector<Button*> stages = gates();
  ASSERT_EQ(stages.size(), 23u);
  for (int s = 1; s <= 23; ++s) EXPECT_EQ(stages[s - 1]->interactable, s == 1) << "stage " << s;

  // Winning through stage 6 opens stage 7 and no further; an earlier win locks nothing again.
  for (int s : {1, 2, 3, 4, 5, 6, 2}) ChapterProgress::RecordWin(s);
  stages = gates();  // the panels as the map opens them next
  for (int s = 1; s <= 23; ++s) EXPECT_EQ(stages[s - 1]->interactable, s <= 7) << "stage " << s;
  EXPECT_EQ(ProgressStore::GetInt(EnvironmentLevelUnlockedKey(1)), 5);
  // The count is within the panel: stages 6 and 7 are the first two of environment 2.
  EXPECT_EQ(ProgressStore::GetInt(EnvironmentLevelUnlockedKey(2)), 2);
  ChapterProgress::RecordWin(23);
  EXPECT_EQ(ProgressStore::GetInt(EnvironmentLevelUnlockedKey(5)), 4) << "the last stage opens nothing past its panel";
  // Stages outside 1 to 23 belong to no environment, which is reported as 0.
  for (int s : {0, 24, -1}) EXPECT_EQ(ChapterProgress::EnvironmentOf(s), 0);
}

TEST_F(FrontScene, AStagePanelGatesItsCardsEachTimeItShows) {
  SceneObject* panel = Root("StagePanel2", false);
  std::vector<Button*> cards;
  for (int s = 6; s <= 10; ++s) cards.push_back(Child(panel, "Stage" + std::to_string(s))->AddComponent<Button>());
  auto o = Pending("Gate");
  auto* gate = Prepare<ChapterStageGate>(*o);
  gate->firstStage = 6;
  for (Button* b : cards) gate->stageButtons.push_back(b);
  Place(std::move(o), panel);
  auto open = [&] {
    std::vector<bool> v;
    for (Button* b : cards) v.push_back(b->interactable);
    return v;
  };
  ChapterProgress::RecordWin(5);  // stage 6 opens
  panel->SetActive(true);
  EXPECT_EQ(open(), (std::vector<bool>{true, false, false, false, false}));
  panel->SetActive(false);
  ChapterProgress::RecordWin(6);
  ChapterProgress::RecordWin(7);
  panel->SetActive(true);
  EXPECT_EQ(open(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(FrontScene, NextAfterAWinReturnsToThePanelOfTheStageThatFollows) {
  struct Case {
    int stage, location;
  };
  // Stage 5 is the last of its panel, so stage 6 leads to environment 2, and 19 leads to 5 in the
  // same way. Stage 23 has no successor and stays on 5.
  for (Case c : {Case{1, 1}, Case{5, 2}, Case{19, 5}, Case{23, 5}}) {
    SetUp();
    ProgressStore::SetInt(kSpawnpoint, c.stage);
    Make<LoadingPage>("Page", [](LoadingPage&) {});
    Make<GameManagerForChapter>("GameManager", [](GameManagerForChapter&) {})->NextGame();
    EXPECT_EQ(ProgressStore::GetInt(kDirectNext), 1);
    EXPECT_EQ(ProgressStore::GetInt(kLocation), c.location) << "stage " << c.stage;
    EXPECT_EQ(SceneAfterLoad(), "MAPPING");
  }
}

TEST_F(FrontScene, ACheckpointRacesMapButtonTakesAFreeRideToTheMapAndALevelBackToTheList) {
  struct Case {
    int mode;
    const char* scene;
    int next;
  };
  for (Case c : {Case{1, "MAPPING", 0}, Case{2, "mainmenu", 1}}) {
    SetUp();
    ProgressStore::SetInt(kPlayerMode, c.mode);
    ProgressStore::SetInt(kNext, 1 - c.next);
    Make<GameManagerFly>("GameManager", [](GameManagerFly&) {})->Next();
    EXPECT_EQ(SceneAfterAFrame(), c.scene) << "mode " << c.mode;
    EXPECT_EQ(ProgressStore::GetInt(kNext), c.next) << "mode " << c.mode;
  }
}

}  // namespace
}  // namespace sr::fronttest

namespace sr::fronttest {
namespace {

// The generated map scene as the player meets it on a fresh store.
struct RealMap : ::testing::Test {
  Runtime rt;
  void SetUp() override {
    // The store is emptied before the map opens, because the map reads progress as it starts.
    ProgressStore::DeleteAll();
    std::string error;
    ASSERT_TRUE(rt.LoadBuildList(STAGERUSH_SCENES_DIR, error)) << error;
    ASSERT_TRUE(rt.OpenScene(1, error)) << error;
    rt.Frame(1.0 / 60);
  }
  // Gives null both for a missing path and for an object without the component, so callers check
  // the result before using it.
  template <class T> T* On(const std::string& path) {
    SceneObject* o = rt.activeScene()->FindPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Click(const std::string& path) {
    Button* b = On<Button>(path);
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    // One frame lets the click take effect, including a direct scene change, before the test looks
    // at the result.
    rt.Frame(1.0 / 60);
  }
};

TEST_F(RealMap, AFreshStoreOpensOnlyStageOneOnEveryCareerPanel) {
  Click("MapCanvas/ModePanel/CareerButton");
  for (int env = 1, stage = 1; env <= 5; ++env) {
    Click("MapCanvas/EnvironmentMap/Environment" + std::to_string(env));
    const std::string panel = "MapCanvas/StagePanel" + std::to_string(env);
    ASSERT_TRUE(rt.activeScene()->FindPath(panel)->activeInHierarchy()) << panel;
    // The stage number runs on from panel to panel: five each for environments 1 to 3, then four
    // each, giving 1-5, 6-10, 11-15, 16-19 and 20-23.
    for (const int last = stage + (env <= 3 ? 5 : 4); stage < last; ++stage) {
      Button* b = On<Button>(panel + "/Stages/Stage" + std::to_string(stage));
      ASSERT_NE(b, nullptr) << stage;
      EXPECT_EQ(b->interactable, stage == 1) << "stage " << stage;
    }
    // Returns to the environment buttons, which the next pass has to click.
    Click(panel + "/BackButton");
  }
}

TEST_F(RealMap, EachStageCardShowsItsOwnBestTimeAndAnUnwonStageNone) {
  // Neighbours and a later panel: a card wired to the wrong stage shows up as a swapped line.
  ProgressStore::SetFloat("BestStage1", 41.37f);
  ProgressStore::SetFloat("BestStage7", 125.04f);
  std::string error;
  // The map was already opened by SetUp, before these times were stored, so it is opened again for
  // the cards to read them.
  ASSERT_TRUE(rt.OpenScene(1, error)) << error;
  rt.Frame(1.0 / 60);
  struct Case {
    int env, stage;
    const char* text;
  };
  // Tenths are cut, not rounded: 41.37 s shows as 0:41.3. Whole minutes are split off, so 125.04 s
  // shows as 2:05.0.
  const Case cases[] = {{1, 1, "best 0:41.3"}, {1, 2, ""}, {2, 6, ""}, {2, 7, "best 2:05.0"}, {5, 23, ""}};
  Click("MapCanvas/ModePanel/CareerButton");
  for (const Case& c : cases) {
    const std::string panel = "MapCanvas/StagePanel" + std::to_string(c.env);
    Click("MapCanvas/EnvironmentMap/Environment" + std::to_string(c.env));
    TextLabel* best = On<TextLabel>(panel + "/Stages/Stage" + std::to_string(c.stage) + "/Best");
    ASSERT_NE(best, nullptr) << c.stage;
    EXPECT_EQ(best->text, c.text) << "stage " << c.stage;
    Click(panel + "/BackButton");
  }
}

// The free layouts of the map, then the level list and the circuits of the main menu: a button
// wired to the wrong environment, level or circuit shows up as a line where none belongs.
TEST_F(RealMap, EachLayoutLevelAndCircuitButtonShowsItsOwnBestTime) {
  // Each kind of race has its own key, by course and layout, course and level, or circuit. One
  // time of each kind is stored, and the buttons beside it must stay blank.
  ProgressStore::SetFloat("BestCourse2Layout3", 62.5f);
  ProgressStore::SetFloat("BestCourse3Level3", 100.53f);
  ProgressStore::SetFloat("BestCircuit2", 64.17f);
  struct Case {
    const char* label;
    const char* text;
  };
  auto expect = [this](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      TextLabel* best = On<TextLabel>(c.label);
      ASSERT_NE(best, nullptr) << c.label;
      EXPECT_EQ(best->text, c.text) << c.label;
    }
  };
  std::string error;
  ASSERT_TRUE(rt.OpenScene(1, error)) << error;
  rt.Frame(1.0 / 60);
  Click("MapCanvas/ModePanel/CareerButton");
  Click("MapCanvas/EnvironmentMap/Environment2");
  expect({{"MapCanvas/StagePanel2/Layout3/Best", "best 1:02.5"}, {"MapCanvas/StagePanel2/Layout2/Best", ""}});
  Click("MapCanvas/StagePanel2/BackButton");
  Click("MapCanvas/EnvironmentMap/Environment3");
  // The same layout number on another environment has to stay empty, which shows that the course
  // is part of the key.
  expect({{"MapCanvas/StagePanel3/Layout3/Best", ""}});

  // The circuits and the level list belong to the main menu, build index 0, so the second half
  // changes scene while the stored times stay.
  ASSERT_TRUE(rt.OpenScene(0, error)) << error;
  rt.Frame(1.0 / 60);
  Click("MenuCanvas/MainPanel/RacesButton");
  expect({{"MenuCanvas/RacePanel/Circuit1/Best", ""}, {"MenuCanvas/RacePanel/Circuit2/Best", "best 1:04.1"},
          {"MenuCanvas/RacePanel/Circuit3/Best", ""}});
  Click("MenuCanvas/RacePanel/CheckpointButton");
  // Level 8 runs on environment 3 as well: the level, not only the place, picks the time.
  expect({{"MenuCanvas/NormalRacingPanel/Level3/Best", "best 1:40.5"},
          {"MenuCanvas/NormalRacingPanel/Level8/Best", ""}, {"MenuCanvas/NormalRacingPanel/Level2/Best", ""}});
}

TEST_F(RealMap, FreeModeEnvironmentThreeOpensBuildIndexFourAtOnce) {
  // Set to another environment than the one clicked, so the last check can tell that free mode
  // leaves it alone.
  ProgressStore::SetInt("location", 2);
  Click("MapCanvas/ModePanel/FreeButton");
  Click("MapCanvas/EnvironmentMap/Environment3");
  // The single frame inside the click is enough, as free mode opens the scene without the loading
  // screen.
  EXPECT_EQ(rt.activeScene()->buildIndex(), 4);
  EXPECT_EQ(ProgressStore::GetInt("location"), 2);
}

}  // namespace
}  // namespace sr::fronttest
