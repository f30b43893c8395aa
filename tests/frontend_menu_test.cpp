// The main menu: panels, control style, ad pacing, profile level, quality, volume, name entry
// and badges.
#include <gtest/gtest.h>

#include <optional>

#include "engine/runtime/UrlOpener.h"
#include "frontend/Batches.h"
#include "frontend/GameGraphicsQuality.h"
#include "frontend/LoadingPage.h"
#include "frontend/PictureSelection.h"
#include "frontend/PlayerPictureName.h"
#include "frontend/SoundManager.h"
#include "frontend/UIManager.h"
#include "frontend/UImainmenu.h"
#include "app/GameSession.h"
#include "engine/store/StoreService.h"
#include "frontend_fixture.h"
#include "platform/Audio.h"
#include "platform/ProgressStore.h"
#include "platform/Time.h"
#include "progress/StoreKeys.h"
#include "temp_folder.h"

namespace sr::fronttest {
namespace {

using racetest::Shown;

// Exercises the menu components in small hand-built scenes. A test seeds the progress store, a
// builder makes the scene objects and fills the component's public fields, then button handlers
// are called directly and the results are read from the store, the panels, the labels, the tints
// or the log. Seeding comes before the builder wherever start-up code reads the value. Tests with
// several cases call SetUp again for an empty store and a new scene, then rebuild, because the
// fixtures' pointers belong to the scene of the last build.
struct MenuTest : FrontScene {
  SceneObject *more = nullptr, *cars = nullptr, *details = nullptr, *normal = nullptr, *about = nullptr;
  Image *touch = nullptr, *tilt = nullptr, *wheel = nullptr;
  TextLabel* levelLabel = nullptr;

  // Every call makes new objects and overwrites the fixture's pointers, so call it before touching
  // touch, more and the rest, and again after a repeated SetUp.
  UIManager* Manager() {
    more = Root("More");
    cars = Root("Cars");
    details = Root("Details");
    normal = Root("Normal");
    about = Root("About");
    touch = Root("Touch")->AddComponent<Image>();
    tilt = Root("Tilt")->AddComponent<Image>();
    wheel = Root("Wheel")->AddComponent<Image>();
    levelLabel = Root("Level")->AddComponent<TextLabel>();
    return Make<UIManager>("Menu", [&](UIManager& m) {
      // The list repeats the five objects that also have fields of their own. A panel added to
      // only one of the two places would not be covered by the checks that the others are hidden.
      m.gameallpanel = {more, cars, details, normal, about};
      m.MorePanel = more;
      m.CarsPanel = cars;
      m.Cardetails = details;
      m.NormalRacingPanel = normal;
      m.aboutusPanel = about;
      m.Touchbuttons = touch;
      m.TiltButton = tilt;
      m.SteeringButton = wheel;
      m.playerleveltext = levelLabel;
    });
  }
};

constexpr Color kWhite{1, 1, 1, 1};
// Exact comparison is enough because the tests compare tints that were assigned whole; a blended
// or computed color would need a tolerance.
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(MenuTest, PlayGameSuppliesTheTouchStyleOnlyWhenNoneWasChosen) {
  // 0 reads as no style chosen, so PlayGame stores 1; a stored 2 has to come through unchanged.
  for (int stored : {0, 2}) {
    SetUp();
    ProgressStore::SetInt(kCarControl, stored);
    Manager()->PlayGame();
    EXPECT_EQ(SceneAfterAFrame(), "MAPPING");
    EXPECT_EQ(ProgressStore::GetInt(kCarControl), stored == 0 ? 1 : stored);
  }
}

TEST_F(MenuTest, PlayAndPlayAccessStoreNothing) {
  // play() goes by way of a loading page, so one must exist and the test waits for the load.
  // PlayAccess below runs without a page and arrives after a frame.
  Make<LoadingPage>("Page", [](LoadingPage&) {});
  auto* menu = Make<UImainmenu>("Main", [](UImainmenu&) {});
  menu->play();
  EXPECT_EQ(SceneAfterLoad(), "MAPPING");
  EXPECT_EQ(ProgressStore::GetInt(kCarControl), 0);
  SetUp();
  Make<UImainmenu>("Main", [](UImainmenu&) {})->PlayAccess();
  EXPECT_EQ(SceneAfterAFrame(), "MAPPING");
  EXPECT_EQ(ProgressStore::GetInt(kCarControl), 0);
}

TEST_F(MenuTest, GarageAndSettingsPagesOpenAndCloseTheirPanels) {
  // The showroom starts visible on purpose: finding it hidden after the first frame proves that
  // the menu hid it.
  SceneObject *main = Root("Main"), *garage = Root("Garage", false), *showroom = Root("Showroom");
  SceneObject *settings = Root("Settings", false), *control = Root("Control", false), *sound = Root("Sound", false);
  auto* menu = Make<UImainmenu>("Menu", [&](UImainmenu& m) {
    m.panelmainmenu = main;
    m.panelgarage = garage;
    m.buttons = {showroom};
    m.panelsetting = settings;
    m.control = control;
    m.Sound = sound;
  });
  Frames(1);
  EXPECT_FALSE(Shown(showroom)) << "the garage's controls wait for the garage";
  menu->garagepanel();
  EXPECT_TRUE(Shown(garage) && Shown(showroom));
  EXPECT_FALSE(Shown(main));
  menu->BackFromGarage();
  EXPECT_TRUE(Shown(main));
  EXPECT_FALSE(Shown(garage) || Shown(showroom));

  // From here the path is settings, control, back to settings, sound, back to settings, main. Each
  // step relies on the panel the previous one left open, so the calls can't be reordered.
  menu->settingpanel();
  menu->ControlAccess();
  EXPECT_FALSE(Shown(settings));
  EXPECT_TRUE(Shown(control));
  menu->SelectButton();  // choosing a style goes back to the settings
  EXPECT_EQ(ProgressStore::GetInt(kCarControl), 1);
  EXPECT_TRUE(Shown(settings));
  EXPECT_FALSE(Shown(control));
  menu->soundAccess();
  EXPECT_TRUE(Shown(sound));
  menu->BackfromSetting();
  EXPECT_TRUE(Shown(settings));
  EXPECT_FALSE(Shown(sound));
  menu->BackButtonAccess();
  EXPECT_FALSE(Shown(settings));
  EXPECT_TRUE(Shown(main));
}

TEST_F(MenuTest, TheStoredStyleIsHighlightedAndAFreshStoreTintsNothing) {
  UIManager* m = Manager();
  Color marked{0.2f, 0.4f, 0.9f, 1};
  m->colorselection = marked;
  // Grey is neither the highlight nor the white of an unselected button, so any write to a tint
  // would show.
  touch->color = tilt->color = wheel->color = Color{0.5f, 0.5f, 0.5f, 1};
  Frames(1);
  EXPECT_TRUE(SameColor(touch->color, Color{0.5f, 0.5f, 0.5f, 1})) << "style 0 leaves the tints alone";
  // This handler stores and tints in the same call, which is why no frame runs before the checks.
  m->SelectTilt();
  EXPECT_EQ(ProgressStore::GetInt(kCarControl), 2);
  EXPECT_TRUE(SameColor(tilt->color, marked));
  EXPECT_TRUE(SameColor(touch->color, kWhite));
  // The other set of buttons stores without tinting; the highlight follows within a frame.
  Make<UImainmenu>("Main", [](UImainmenu&) {})->SelectSteering();
  EXPECT_EQ(ProgressStore::GetInt(kCarControl), 3);
  // The manager learns of the new style only from the store, so it needs a frame to move the
  // highlight from tilt (2) to wheel (3).
  Frames(1);
  EXPECT_TRUE(SameColor(wheel->color, marked));
  EXPECT_TRUE(SameColor(tilt->color, kWhite));
}

TEST_F(MenuTest, EveryEighthCountedPressAsksForAnInterstitialAndTheCountSurvives) {
  UIManager* m = Manager();
  testkit::LogLines log;
  // Odd presses use one handler and even presses the other, which shows that both advance the same
  // stored counter.
  for (int press = 1; press <= 7; ++press) {
    (press % 2 ? m->setting() : m->AboutGame());
    EXPECT_EQ(ProgressStore::GetInt(kAdsManagerCall), press);
  }
  // With no ad manager in this scene, each request for an interstitial says so in the log.
  const std::string asked = "no MobileAdsManager: no interstitial";
  EXPECT_EQ(log.Count(asked), 0) << "no interstitial in the first seven presses";
  // The count stands at 7, so this press is the eighth: it asks once and the counter returns to 0
  // instead of storing 8.
  m->AboutGame();
  EXPECT_EQ(ProgressStore::GetInt(kAdsManagerCall), 0);
  EXPECT_EQ(log.Count(asked), 1) << "the eighth asks for one";
  // AboutUs asks at every press, and counts too.
  m->AboutUs();
  // The count only went from 0 to 1, so the second request in the log comes from AboutUs itself
  // and not from the eighth-press rule.
  EXPECT_EQ(ProgressStore::GetInt(kAdsManagerCall), 1);
  EXPECT_EQ(log.Count(asked), 2);
}

TEST_F(MenuTest, MoreTogglesAndCarsAfterMoreLeavesItsToggleSet) {
  UIManager* m = Manager();
  Frames(1);
  m->More();
  EXPECT_TRUE(Shown(more));
  m->More();
  EXPECT_FALSE(Shown(more));
  EXPECT_EQ(ProgressStore::GetInt(kAdsManagerCall), 2) << "each press counts";
  // The toggle is separate from what is visible. This press sets it, Cars() hides the More panel
  // without clearing it, and the next More() therefore takes the closing branch, which hides the
  // cars panel as well.
  m->More();
  m->Cars();
  EXPECT_FALSE(Shown(more));
  EXPECT_TRUE(Shown(cars));
  EXPECT_TRUE(Shown(details));
  m->More();  // still set from before: only hides
  EXPECT_FALSE(Shown(more));
  EXPECT_FALSE(Shown(cars));
}

TEST_F(MenuTest, NextAtStartOpensOnlyTheNormalRacingPanel) {
  // Must be stored before the manager is built, since the flag is looked at on start-up.
  ProgressStore::SetInt(kNext, 1);
  Manager();
  Frames(1);
  EXPECT_TRUE(Shown(normal));
  for (SceneObject* o : {more, cars, details, about}) EXPECT_FALSE(Shown(o)) << o->name();
  // Reading the flag does not use it up; it is still 1 afterwards.
  EXPECT_EQ(ProgressStore::GetInt(kNext), 1);
}

TEST_F(MenuTest, TheProfileLabelShowsTheHighestLevelEverShown) {
  struct Case {
    int level, old, shown, oldAfter;
  };
  // The label takes the larger of the two stored levels: 3 against an old 7 shows 7, while 9
  // against 7 shows 9 and raises the old level to 9.
  for (Case c : {Case{3, 7, 7, 7}, Case{9, 7, 9, 9}, Case{0, 0, 0, 0}}) {
    SetUp();
    ProgressStore::SetInt(kPlayerProfileLevel, c.level);
    ProgressStore::SetInt(kPlayerProfileOldLevel, c.old);
    Manager();
    Frames(1);
    EXPECT_EQ(levelLabel->text, std::to_string(c.shown)) << c.level << "/" << c.old;
    EXPECT_EQ(ProgressStore::GetInt(kPlayerProfileOldLevel), c.oldAfter);
  }
}

// Each press applies its level at once, keeps it for the next launch (as level + 1, so a store
// that never saw a choice keeps the build's default) and moves the tick to its button.
TEST_F(MenuTest, QualityButtonsSelectLevelsZeroTwoFourAndFiveKeepThemAndMarkTheirButton) {
  SceneObject* settings = Root("Settings", false);
  SceneObject* graphics = Root("Graphics");
  std::vector<SceneObject*> marks = {Root("LowMark"), Root("MediumMark"), Root("HighMark"), Root("UltraMark")};
  auto* q = Make<GameGraphicsQuality>("Quality", [&](GameGraphicsQuality& g) {
    g.Settingpanel = settings;
    g.graphic = graphics;
    for (SceneObject* m : marks) g.marks.push_back(m);
  });
  Quality::SetLevel(3);  // the build's default has no button: no tick
  Frames(1);
  for (SceneObject* m : marks) EXPECT_FALSE(Shown(m));
  EXPECT_EQ(ProgressStore::GetInt(kGraphicsQuality), 0);
  const int before = Quality::level();
  struct Case {
    void (GameGraphicsQuality::*press)();
    int level;
  };
  const Case cases[] = {{&GameGraphicsQuality::Lowquality, 0}, {&GameGraphicsQuality::MediumQuality, 2},
                        {&GameGraphicsQuality::HighQuality, 4}, {&GameGraphicsQuality::UltraQuality, 5}};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    settings->SetActive(false);
    graphics->SetActive(true);
    (q->*c.press)();
    Frames(1);
    EXPECT_EQ(Quality::level(), c.level);
    EXPECT_EQ(ProgressStore::GetInt(kGraphicsQuality), c.level + 1);
    EXPECT_TRUE(Shown(settings));
    EXPECT_FALSE(Shown(graphics));
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(Shown(marks[i]), i == k) << "level " << c.level;
  }
  Quality::SetLevel(before);
}

struct VolumeTest : FrontScene {
  Slider* slider = nullptr;
  AudioSource* audio = nullptr;
  // Runs the first frame itself, so a stored volume has to be written before this call.
  void Menu(float sceneValue) {
    slider = Root("Volume")->AddComponent<Slider>();
    slider->value = sceneValue;
    audio = Root("Music")->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    Make<SoundManager>("Sound", [&](SoundManager& s) {
      s.slider = slider;
      s.audio = audio;
    });
    Frames(1);
  }
};

TEST_F(VolumeTest, TheSliderStartsFromTheStoredVolumeNotTheScenes) {
  struct Case {
    bool stored;
    float value, expected;
  };
  // A stored 0 is a muted game and stays muted; with nothing stored the scene's position counts.
  for (Case c : {Case{true, 0.4f, 0.4f}, Case{true, 0.f, 0.f}, Case{false, 0.f, 0.8f}}) {
    SetUp();
    // The third case must leave the key absent: writing its 0 would mean muted, not unset. The
    // scene's 0.8 is then used and also stored.
    if (c.stored) ProgressStore::SetFloat(kSound, c.value);
    Menu(0.8f);
    EXPECT_FLOAT_EQ(slider->value, c.expected);
    EXPECT_FLOAT_EQ(audio->volume, c.expected);
    EXPECT_FLOAT_EQ(ProgressStore::GetFloat(kSound), c.expected);
  }
}

TEST_F(VolumeTest, AMovedSliderIsHeardAndStoredWithinTheEnginesRange) {
  Menu(0.8f);
  slider->maxValue = 2;  // a slider wider than the audio's range is clamped by the audio
  // 1.5 is legal for a slider reaching 2, but the audio caps it at 1. The capped value is what
  // goes back to the slider and into the store, so all three agree.
  slider->SetValue(1.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(audio->volume, 1.f);
  EXPECT_FLOAT_EQ(slider->value, 1.f);
  EXPECT_FLOAT_EQ(ProgressStore::GetFloat(kSound), 1.f);
}

struct ProfileTest : FrontScene {
  SceneObject* panel = nullptr;
  InputField* field = nullptr;
  TextLabel *menuName = nullptr, *otherName = nullptr;
  PictureSelection* entry = nullptr;
  void Open() {
    // Starts hidden, so a visible panel after the first frame means the component opened it.
    panel = Root("NamePanel", false);
    field = Root("Field")->AddComponent<InputField>();
    menuName = Root("MenuName")->AddComponent<TextLabel>();
    otherName = Root("OtherName")->AddComponent<TextLabel>();
    entry = Make<PictureSelection>("Names", [&](PictureSelection& p) {
      p.startingpanel = panel;
      p.nameField = field;
      p.Namedisplay = menuName;
    });
    Make<PlayerPictureName>("Other", [&](PlayerPictureName& p) { p.Namedisplay = otherName; });
    Frames(1);
  }
};

TEST_F(ProfileTest, AFreshStoreAsksForTheNameAndTheConfirmedNameShowsEverywhere) {
  Open();
  EXPECT_TRUE(Shown(panel));
  EXPECT_EQ(menuName->text, "");
  field->SetText("Max");
  entry->FirstOkButtonAccess();
  EXPECT_EQ(ProgressStore::GetString(kProfileName), "Max");
  EXPECT_FALSE(Shown(panel));
  // The labels belong to two separate components, and both have taken the new name from the store
  // once this frame has run.
  Frames(1);
  EXPECT_EQ(menuName->text, "Max");
  EXPECT_EQ(otherName->text, "Max");
  SetUp();  // the next visit with a name stored: no question
  ProgressStore::SetString(kProfileName, "Max");
  Open();
  EXPECT_FALSE(Shown(panel));
}

TEST_F(ProfileTest, AnEmptyNameIsStoredAsTypedAndTheQuestionComesBack) {
  Open();
  field->SetText("");
  entry->FirstOkButtonAccess();
  // The button closes the panel whatever was typed; it does not hold the player until a name is
  // given.
  EXPECT_FALSE(Shown(panel));
  EXPECT_EQ(ProgressStore::GetString(kProfileName), "");
  SetUp();
  Open();
  EXPECT_TRUE(Shown(panel));
}

TEST_F(FrontScene, BadgesHideTheFirstNCoversForAStageNumberOnly) {
  struct Case {
    int stored, hidden;
  };
  // Values up to 23 hide that many covers from the front: 20 hides indexes 0 to 19. 24 and -3 are
  // no stage numbers and hide none, rather than being clamped to the nearest valid count.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{20, 20}, Case{23, 23}, Case{24, 0}, Case{-3, 0}}) {
    SetUp();
    ProgressStore::SetInt(kBatches, c.stored);
    std::array<SceneObject*, Batches::kBadges> covers{};
    for (int i = 0; i < Batches::kBadges; ++i) covers[i] = Root("Cover" + std::to_string(i + 1));
    Make<Batches>("Badges", [&](Batches& b) {
      for (int i = 0; i < Batches::kBadges; ++i) b.badge[i] = covers[i];
    });
    Frames(1);
    for (int i = 0; i < Batches::kBadges; ++i)
      EXPECT_EQ(Shown(covers[i]), i >= c.hidden) << "Batches " << c.stored << ", badge " << i + 1;
  }
}

// The browser is never started here: the opener records the addresses it would be handed.
struct RecordedLinks {
  std::vector<std::string> opened;
  UrlOpener before = SetUrlOpener([this](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  ~RecordedLinks() { SetUrlOpener(std::move(before)); }
};

TEST_F(FrontScene, LinksToOtherGamesOpenOnlyWebAddresses) {
  testkit::LogLines log;
  RecordedLinks links;
  auto* menu = Make<UImainmenu>("Main", [](UImainmenu&) {});
  auto* manager = Make<UIManager>("Manager", [](UIManager&) {});
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "; rm -rf ~", "ftp://host/x", ""}) {
    menu->MoreGames(url);
    manager->MoreGame(url);
  }
  EXPECT_EQ(log.Count("refused to open a link that is not http or https"), 10);
  EXPECT_TRUE(links.opened.empty());
  // A web address goes to the opener whole, quotes and semicolons and all.
  menu->MoreGames("https://example.com/games?from=menu");
  manager->MoreGame("http://example.com/more;x='1'");
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://example.com/games?from=menu", "http://example.com/more;x='1'"}));
  EXPECT_EQ(log.Count("refused to open a link that is not http or https"), 10);
}

}  // namespace
}  // namespace sr::fronttest

namespace sr {
namespace {

// The level chosen in one launch is the level of the next; a level named on the command line wins.
TEST(GraphicsQualityKept, ALaunchStartsAtTheStoredChoiceUnlessTheCommandLineNamesOne) {
  testkit::TempFolder folder;
  const std::string path = folder / "progress.db";
  {
    StoreService store;
    std::string report;
    ASSERT_TRUE(store.Open(path, report)) << report;
    store.Install();
    ProgressStore::SetInt(kGraphicsQuality, 2);  // level 1
    store.Flush();
    store.Uninstall();
  }
  for (std::optional<int> named : {std::optional<int>{}, std::optional<int>{4}}) {
    Quality::SetLevel(3);
    Options o;
    o.headless = true;
    o.store = path;
    o.scenesDir = STAGERUSH_SCENES_DIR;
    o.ads = "off";
    o.quality = named;
    GameSession session(o);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    EXPECT_EQ(Quality::level(), named.value_or(1));
  }
}

}  // namespace
}  // namespace sr
