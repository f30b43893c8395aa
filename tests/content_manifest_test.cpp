// The content manifest: read strictly, held at start-up against the counts the stored keys and
// numbered fields fix, and counted from by the game (the stage panels).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "engine/scenefile/BuildList.h"
#include "engine/scenefile/ContentFile.h"
#include "platform/Content.h"
#include "platform/ProgressStore.h"
#include "progress/ChapterProgress.h"
#include "progress/StoreKeys.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

std::vector<BuildEntry> ShippedBuild() {
  std::vector<BuildEntry> build;
  std::string error;
  EXPECT_TRUE(ReadBuildList(std::string(STAGERUSH_SCENES_DIR) + "/build.json", build, error)) << error;
  return build;
}

TEST(ContentManifest, TheShippedManifestHoldsAndResolvesEachSceneToItsBuildIndex) {
  ContentManifest m = Content::Get();
  std::string error;
  ASSERT_TRUE(CheckContent(m, ShippedBuild(), error)) << error;
  EXPECT_EQ(m.chapters[1].index, 8);
  EXPECT_EQ(m.Environment(1)->index, 2);
  EXPECT_EQ(m.Circuit(1)->index, 9);
  EXPECT_EQ(m.ChapterOf(15)->scene, "RACE 01");
  EXPECT_EQ(m.ChapterOf(16)->scene, "Race 02");
  EXPECT_EQ(m.ChapterOf(24), nullptr);
}

TEST(ContentManifest, ACountTheGameFixesDisagreeingStopsTheStartSayingWhat) {
  struct Case {
    const char* name;
    std::function<void(ContentManifest&)> change;
    const char* says;
  };
  const Case cases[] = {
      {"a thirteenth car", [](ContentManifest& m) { m.cars = 13; }, "lists 13 cars, but the game fixes 12"},
      {"a 24th stage",
       [](ContentManifest& m) {
         m.stages = 24;
         ++m.chapters[1].stages;
         ++m.environments.back().stages;
       },
       "lists 24 stages, but the game fixes 23"},
      {"a sixth environment",
       [](ContentManifest& m) { m.environments.push_back({6, "Circuit 1", "X", -1, 24, 0, 6}); },
       "lists 6 environments, but the game fixes 5"},
      {"the chapters split elsewhere",
       [](ContentManifest& m) {
         ++m.chapters[0].stages;
         --m.chapters[1].stages;
         ++m.chapters[1].firstStage;
       },
       "lists 7 stages in the second chapter, but the game fixes 8 (GameRallyChapterTwo's point1 to point8)"},
      {"a gap between stage panels", [](ContentManifest& m) { m.environments[1].firstStage = 7; },
       "stage panels must hold stages 1 to 23, one after another"},
      {"circuits out of order", [](ContentManifest& m) { m.circuits[1].number = 3; }, "numbered 1, 2, 3"},
      {"a scene the build lacks", [](ContentManifest& m) { m.circuits.push_back({4, "Circuit 4", "X", -1}); },
       "names the scene 'Circuit 4', which the build list lacks"},
  };
  for (const Case& c : cases) {
    ContentManifest m = Content::Get();
    c.change(m);
    std::string error;
    EXPECT_FALSE(CheckContent(m, ShippedBuild(), error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ContentManifest, AMalformedFileFailsNamingFileAndEntry) {
  const fs::path file = fs::temp_directory_path() / ("stagerush_content_" + std::to_string(::getpid()) + ".json");
  const std::string rows = R"("chapters": [], "environments": [], "circuits": [)";
  const std::pair<std::string, const char*> cases[] = {
      {R"({"cars": 12, "stages": 23, "levels": -1, )" + rows + "]}", "\"levels\" must be a non-negative integer"},
      {R"({"cars": 12, "stages": 23, "levels": 10, )" + rows + R"({"number": 1, "scene": "Circuit 1"}]})",
       "circuits entry 0: \"title\" must be a non-empty string"},
      {R"({"cars": 12, "stages": 23, "levels": 10, "chapters": {}})", "\"chapters\" must be an array"},
      {"[]", "not a content manifest"},
  };
  for (const auto& [text, says] : cases) {
    std::ofstream(file) << text;
    ContentManifest m;
    m.cars = 99;
    std::string error;
    EXPECT_FALSE(ReadContentManifest(file.string(), m, error)) << text;
    EXPECT_NE(error.find(file.string() + ": " + says), std::string::npos) << error;
    EXPECT_EQ(m.cars, 99) << "a failed read leaves the manifest as it was";
  }
  fs::remove(file);
}

TEST(ContentManifest, TheStagePanelsAreTheManifests) {
  // Six stages on the first panel instead of five: stage 6 is the first panel's last.
  ContentManifest m = Content::Get();
  ++m.environments[0].stages;
  ++m.environments[1].firstStage;
  --m.environments[1].stages;
  Content::Set(m);
  EXPECT_EQ(ChapterProgress::EnvironmentOf(6), 1);
  EXPECT_EQ(ChapterProgress::FirstStageOf(2), 7);
  for (int s = 1; s <= 6; ++s) ChapterProgress::RecordWin(s);
  EXPECT_EQ(ProgressStore::GetInt(EnvironmentLevelUnlockedKey(1)), 6);
  EXPECT_EQ(ProgressStore::GetInt(EnvironmentLevelUnlockedKey(2)), 1);
  EXPECT_TRUE(ChapterProgress::IsOpen(7));
  EXPECT_FALSE(ChapterProgress::IsOpen(8));
}

}  // namespace
}  // namespace sr
