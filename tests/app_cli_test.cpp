// The game as a player or a script starts it: the headless runner, the store tool across
// restarts, a damaged store, and a broken scene file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/App.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// code stays -1 when the shell could not be started and is -1 when a signal ended the game, so
// neither can pass for an exit code.
struct Result {
  int code = -1;
  std::string output;  // stdout and stderr together
};

// shellPrefix runs before the game in the same shell, as "ulimit -f 1; ".
Result RunGame(const std::string& args, const std::string& shellPrefix = "") {
  // exec replaces the shell with the game, so the status collected below is the game's own, and a
  // limit set by shellPrefix still applies to it. stderr is merged into the pipe because the tests
  // look for messages in either stream.
  std::string cmd = shellPrefix + "exec " + std::string(STAGERUSH_BINARY) + " " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

struct AppTest : ::testing::Test {
  sr::testkit::TempFolder folder;
  const fs::path& dir = folder.path();
  std::string Store() const { return "'" + (dir / "progress.db").string() + "'"; }
  // A scenes folder holding the shipped build list and content manifest, and no scene yet: its
  // first scene is mainmenu.json.
  fs::path SceneFolder(const std::string& name) const {
    fs::path scenes = dir / name;
    fs::create_directories(scenes);
    for (const char* file : {"build.json", "content.json"})
      fs::copy_file(fs::path(STAGERUSH_SCENES_DIR) / file, scenes / file);
    return scenes;
  }
};

TEST_F(AppTest, HeadlessMenuRunsAndExitsCleanly) {
  Result r = RunGame("--headless --store " + Store() + " --scene 0 --frames 10");
  EXPECT_EQ(r.code, 0) << r.output;
  Result help = RunGame("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* flag : {"--headless", "--store", "--scene", "--stage", "--autoplay", "--frames", "--screenshot",
                           "--seed", "--window", "--fullscreen", "--driver", "--verify-stages", "--help"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  EXPECT_EQ(RunGame("--frames lots").code, 2);
  Result driver = RunGame("--driver robot");
  EXPECT_EQ(driver.code, 2);
  EXPECT_NE(driver.output.find("--driver: 'robot' is not bot, human, reverse, parked, gas, barrier or cut"), std::string::npos) << driver.output;
}

TEST_F(AppTest, AStoredValueSurvivesARestartOfTheGame) {
  // Three separate processes share nothing but the store file, so the value read at the end can
  // only come from disk.
  ASSERT_EQ(RunGame("store --store " + Store() + " set Money 1234 --kind int").code, 0);
  ASSERT_EQ(RunGame("--headless --store " + Store() + " --scene 0 --frames 5").code, 0);
  Result get = RunGame("store --store " + Store() + " get Money");
  EXPECT_EQ(get.code, 0);
  EXPECT_EQ(get.output, "1234\n");
}

TEST_F(AppTest, AGarbageStoreIsKeptAsideAndTheGameStillStarts) {
  {
    std::ofstream f(dir / "progress.db", std::ios::binary);
    f << "this is not a database, but somebody's progress might be in here";
  }
  Result r = RunGame("--headless --store " + Store() + " --scene 0 --frames 5");
  EXPECT_EQ(r.code, 0) << r.output;
  int kept = 0;
  // The text after "corrupt-" is not known here, so the copy is found by its prefix. Exactly one
  // is expected, with the original text intact.
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("progress.db.corrupt-")) {
      ++kept;
      std::ifstream in(e.path());
      std::string first;
      std::getline(in, first);
      EXPECT_EQ(first, "this is not a database, but somebody's progress might be in here");
    }
  EXPECT_EQ(kept, 1);
  EXPECT_NE(r.output.find("corrupt"), std::string::npos) << "the log says what happened: " << r.output;
}

TEST_F(AppTest, AGameThatCannotSaveExitsNonZeroNamingWhatWasLost) {
  ASSERT_EQ(RunGame("store --store " + Store() + " set Money 100 --kind int").code, 0);
  sqlite3* other = nullptr;  // another program holds the write lock for the whole run
  ASSERT_EQ(sqlite3_open((dir / "progress.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once while other connections can still read. The
  // game can therefore start on its store, yet none of its writes go through, and starting a stage
  // gives it a spawnpoint to lose.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Result r = RunGame("--headless --store " + Store() + " --stage 3 --frames 5");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("progress was not saved to " + (dir / "progress.db").string() + " (database is locked)"),
            std::string::npos) << r.output;
  EXPECT_NE(r.output.find("spawnpoint"), std::string::npos) << r.output;

  // Past a file size limit the write fails and is said; the game is not killed by SIGXFSZ.
  fs::remove(dir / "progress.db");
  // One block is 512 or 1024 bytes depending on the shell, less than a single SQLite page of the
  // default 4096, so not even the first page fits.
  r = RunGame("--headless --store " + Store() + " --stage 3 --frames 5", "ulimit -f 1; ");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("progress was not saved"), std::string::npos) << r.output;

  // The same command without the limit must save again in the same folder, whatever the failed run
  // left behind. Stage 3 is stored as spawnpoint 3.
  r = RunGame("--headless --store " + Store() + " --stage 3 --frames 5");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(RunGame("store --store " + Store() + " get spawnpoint").output, "3\n");
}

TEST_F(AppTest, AStageWithoutASceneOpensItsChapter) {
  for (auto [stage, scene] : {std::pair{3, "scene 7 RACE 01"}, std::pair{18, "scene 8 Race 02"}}) {
    Result r = RunGame("--headless --ads off --store :memory: --stage " + std::to_string(stage) + " --frames 3");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find(scene), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("scene 0 mainmenu"), std::string::npos) << r.output;
  }
}

TEST_F(AppTest, BadCommandLinesAndFilesFailWithAClearMessage) {
  fs::create_directories(dir / "script.txt");
  fs::create_directories(dir / "scenes/build.json");
  // Scene folders whose files are not files: a folder, a FIFO (reading it would wait forever).
  for (const char* kind : {"folder", "fifo", "ads"}) {
    const fs::path scenes = SceneFolder(std::string("scenes_") + kind);
    if (std::string(kind) == "folder") fs::create_directories(scenes / "mainmenu.json");
    else if (std::string(kind) == "fifo") ASSERT_EQ(mkfifo((scenes / "mainmenu.json").c_str(), 0644), 0);
    else std::ofstream(scenes / "mainmenu.json") << R"({"objects": []})";
    if (std::string(kind) == "ads") fs::create_directories(scenes / "ads.json");
  }
  fs::path fifoStore = dir / "fifo.db";
  ASSERT_EQ(mkfifo(fifoStore.c_str(), 0644), 0);
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--store '' --frames 1", 2, "--store needs a value"},
      // The assists are settings: only the verifier's thrown-away store may have them switched on.
      {"--store " + Store() + " --frames 1 --assist steering", 2, "--assist needs --verify-stages --driver human"},
      {"--verify-stages --assist steering", 2, "--assist needs --verify-stages --driver human"},
      {"--verify-stages --driver human --assist cruise", 2, "--assist: 'cruise' is not steering or auto-accelerate"},
      {"store --store '' list", 2, "--store needs a file name"},
      {"--headless --store :memory: --frames 1 --input-script '" + (dir / "script.txt").string() + "'", 1,
       "it is a folder"},
      {"--headless --store :memory: --frames 1 --scenes '" + (dir / "scenes").string() + "'", 1,
       "cannot open the build list (it is a folder)"},
      {"--headless --store :memory: --frames 1 --scenes '" + (dir / "scenes_folder").string() + "'", 1,
       "mainmenu.json: it is a folder, not a file"},
      {"--headless --store :memory: --frames 1 --scenes '" + (dir / "scenes_fifo").string() + "'", 1,
       "mainmenu.json: it is a FIFO, not a file"},
      // The ad settings are optional: a bad one turns ads off and says why, as it always has.
      {"--headless --store :memory: --frames 1 --scenes '" + (dir / "scenes_ads").string() + "'", 0,
       "ads.json: it is a folder, not a file; ads are off"},
      {"--headless --frames 1 --store '" + fifoStore.string() + "'", 1, "fifo.db is a FIFO, not a store file"},
      {"--car 13 --frames 1", 2, "--car: '13' is not a number from 1 to 12"},
      {"--measure-cars --scenes '" + (dir / "scenes_ads").string() + "'", 1, "no car templates (car1, ...) under"},
  };
  for (const Case& c : cases) {
    Result r = RunGame(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  EXPECT_FALSE(fs::exists(dir / "progress.db"));
}

// The generated scenes are for every user of the machine: a game started by another user must
// read them (the generator builds them in a private temporary folder first).
TEST(GeneratedScenes, AreReadableByEveryUserTheUmaskAllows) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const auto perms = static_cast<mode_t>(fs::status(STAGERUSH_SCENES_DIR).permissions()) & 0777;
  EXPECT_EQ(perms, 0777 & ~mask) << std::oct << perms;
}

// Another user's game beside a scenes folder it may not look into passes over it instead of
// aborting on the exception the check would throw.
TEST_F(AppTest, AScenesFolderThisUserCannotReadIsPassedOver) {
  const fs::path locked = dir / "locked";
  fs::create_directories(locked / "scenes");
  std::ofstream(locked / "scenes/build.json") << "{}";
  fs::permissions(dir, fs::perms::all);
  fs::permissions(locked, fs::perms::owner_all);
  const bool root = geteuid() == 0;  // root reads through any permission: play an ordinary user
  if (!root) fs::permissions(locked, fs::perms::none);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    unsetenv("STAGERUSH_SCENES");
    try {
      _exit(sr::FindScenesDir("", (locked / "stagerush").string()) == STAGERUSH_SCENES_DIR ? 0 : 4);
    } catch (...) {
      _exit(5);
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  fs::permissions(locked, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "5: the check threw";
}

// A full disk is named as such, not as SQLite's "disk I/O error".
TEST_F(AppTest, AFullDiskIsReportedAsAFullDisk) {
  const std::string store = (dir / "progress.db").string();
  ASSERT_EQ(RunGame("store --store '" + store + "' set Money 1 --kind int").code, 0);
  const std::string real = fs::canonical(store).string();
  Result r = RunGame("store --store '" + store + "' set Money 5 --kind int",
                     std::string("LD_PRELOAD=") + STORE_FAULTS_LIB + " STORE_FAULTS_PATH='" + real +
                         "' STORE_FAULTS_KIND=write-enospc STORE_FAULTS_AT=1 ASAN_OPTIONS=verify_asan_link_order=0 ");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("(the disk is full)"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("disk I/O error"), std::string::npos) << r.output;
  EXPECT_EQ(RunGame("store --store '" + store + "' get Money").output, "1\n");
}

TEST_F(AppTest, AnUnknownFieldFailsNamingFileObjectAndField) {
  fs::path scenes = SceneFolder("scenes");
  std::ofstream(scenes / "mainmenu.json") << R"({"objects": [{"name": "Canvas", "children": [
      {"name": "Title", "components": [{"type": "TextLabel", "txet": "hello"}]}]}]})";
  Result r = RunGame("--headless --store :memory: --scenes '" + scenes.string() + "' --frames 3");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.output.find("mainmenu.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Canvas/Title"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("txet"), std::string::npos) << r.output;
}

TEST_F(AppTest, AContentManifestAtOddsWithTheGameStopsTheStartSayingWhat) {
  fs::path scenes = SceneFolder("scenes");
  fs::remove(scenes / "content.json");
  std::ifstream in(fs::path(STAGERUSH_SCENES_DIR) / "content.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string cars = "\"cars\": 12";
  ASSERT_NE(text.find(cars), std::string::npos);
  std::ofstream(scenes / "content.json") << text.replace(text.find(cars), cars.size(), "\"cars\": 13");
  for (const char* run : {"--headless --store :memory: --frames 3", "--verify-races"}) {
    Result r = RunGame(std::string(run) + " --scenes '" + scenes.string() + "'");
    EXPECT_EQ(r.code, 1) << run << "\n" << r.output;
    EXPECT_NE(r.output.find("content.json: lists 13 cars, but the game fixes 12"), std::string::npos) << r.output;
  }
}

TEST_F(AppTest, ABenchWithoutADisplayFailsSayingSo) {
  EXPECT_EQ(RunGame("--bench lap").code, 2);
  // SDL's dummy video driver: no window can open, whether or not the machine has a display.
  Result r = RunGame("--bench race --runs 1 --seconds 1", "SDL_VIDEODRIVER=dummy ");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("the benchmark needs a window"), std::string::npos) << r.output;
}

TEST_F(AppTest, ListButtonsPrintsEachBindingWithItsPathAndLeavesTheStoreAlone) {
  Result r = RunGame("--list-buttons MAPPING");
  ASSERT_EQ(r.code, 0) << r.output;
  // Each line is the object's path, a tab and the handler with its arguments. A binding on press
  // adds another tab and "down", as the UpArrow line shows.
  EXPECT_NE(r.output.find("MapCanvas/StagePanel1/Stages/Stage1\tPLay.Firstpoint()\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("MapCanvas/EnvironmentMap/Environment3\tMapSelection.Environmentselect(3)\n"),
            std::string::npos);
  EXPECT_NE(r.output.find("MapCanvas/EnvironmentMap/UpArrow\tCameraMoveMapSect.OnPointerDown()\tdown\n"),
            std::string::npos);
  // A scene can be given by its build index as well as by its name.
  Result menu = RunGame("--list-buttons 0");
  EXPECT_NE(menu.output.find("MenuCanvas/MainPanel/PlayButton\tUIManager.PlayGame()\n"), std::string::npos);
  Result missing = RunGame("--list-buttons 'No Such Scene'");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.output.find("no scene named 'No Such Scene'"), std::string::npos) << missing.output;
}

}  // namespace

TEST_F(AppTest, TheFreeMoneyButtonPaysFiftyOnlyForAWatchedVideoAndQuittingClearsNext) {
  const fs::path script = dir / "free_money.txt";
  std::ofstream(script) << "0.5 click FreeMoney\n";
  struct Case {
    const char* mode;
    const char* money;
  };
  for (Case c : {Case{"watch", "150"}, Case{"skip", "100"}, Case{"off", "100"}}) {
    SCOPED_TRACE(c.mode);
    // Each mode starts from a new store with Money 100 and Next 1. A watched video gives 100 + 50
    // = 150, the other modes leave 100. Next starts at 1 so that the 0 read afterwards shows the
    // run wrote it.
    fs::remove(dir / "progress.db");
    ASSERT_EQ(RunGame("store --store " + Store() + " set Money 100 --kind int").code, 0);
    ASSERT_EQ(RunGame("store --store " + Store() + " set Next 1 --kind int").code, 0);
    // 1200 frames have to cover the click at 0.5 seconds and the whole video after it, since a
    // video cut short pays nothing.
    Result r = RunGame("--headless --store " + Store() + " --scene 0 --ads " + c.mode + " --input-script '" +
                       script.string() + "' --frames 1200");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(RunGame("store --store " + Store() + " get Money").output, std::string(c.money) + "\n");
    EXPECT_EQ(RunGame("store --store " + Store() + " get Next").output, "0\n");
  }
  EXPECT_EQ(RunGame("--ads sometimes").code, 2);
}
