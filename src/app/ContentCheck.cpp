#include "app/ContentCheck.h"

#include "engine/scenefile/ContentFile.h"
#include "modes/GameRallyChapterTwo.h"
#include "platform/ComponentRegistry.h"
#include "progress/StoreKeys.h"

namespace sr {

namespace {

// The last number of a numbered family prefix<first>suffix, prefix<first+1>suffix, ... of a
// component type: its fields, or its bindable methods.
int LastOf(const char* type, const std::string& prefix, int first, const std::string& suffix, bool methods) {
  const TypeInfo* t = ComponentRegistry::Get().Find(type);
  int n = first;
  while (t && (methods ? t->FindMethod(prefix + std::to_string(n) + suffix) != nullptr
                       : t->FindField(prefix + std::to_string(n) + suffix) != nullptr))
    ++n;
  return n - 1;
}

struct Fixed {
  const char* what;
  int listed;  // in the manifest
  int fixed;   // by the game
  std::string by;
};

// Rows of stages, each starting where the one before ends, from stage 1 to the last stage.
template <class Row> bool Consecutive(const std::vector<Row>& rows, int stages) {
  int next = 1;
  for (const Row& r : rows) {
    if (r.firstStage != next || r.stages < 1) return false;
    next += r.stages;
  }
  return next == stages + 1;
}

template <class Row> bool Numbered(const std::vector<Row>& rows) {
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k].number != static_cast<int>(k) + 1) return false;
  return true;
}

}  // namespace

bool CheckContent(ContentManifest& m, const std::vector<BuildEntry>& build, std::string& error) {
  const int cars = LastOf("Spawncar", "car", 1, "", false);
  const int forSale = LastOf("BuyCarSelection", "Car", 2, "", true);
  const int prizes = LastOf("GameManagerForChapter", "Moneyprice", 1, "", false);
  const int badges = LastOf("Batches", "batches", 1, "", false);
  const int places = LastOf("UnlockedLevelSystem", "Environmentacess", 1, "", true);
  const int second = m.chapters.size() == 2 ? m.chapters[1].stages : 0;
  const int secondFirst = m.chapters.size() == 2 ? m.chapters[1].firstStage : 0;
  const Fixed fixed[] = {
      {"cars", m.cars, kCarCount, "the car numbers of \"PlayerCarSelection\" and the purchase keys"},
      {"cars", m.cars, cars, "Spawncar's fields car1 to car" + std::to_string(cars)},
      {"cars", m.cars, forSale, "BuyCarSelection's Car2 to Car" + std::to_string(forSale)},
      {"stages", m.stages, kStageCount, "the stage numbers of \"spawnpoint\" and \"Batches\""},
      {"stages", m.stages, prizes, "GameManagerForChapter's Moneyprice1 to Moneyprice" + std::to_string(prizes)},
      {"stages", m.stages, badges, "Batches' batches1 to batches" + std::to_string(badges)},
      {"environments", static_cast<int>(m.environments.size()), kEnvironmentCount,
       "the environment numbers of \"location\" and the keys EnvironmentLevel1 to EnvironmentLevel5"},
      {"environments", static_cast<int>(m.environments.size()), places,
       "UnlockedLevelSystem's Environmentacess1 to Environmentacess" + std::to_string(places)},
      {"chapters", static_cast<int>(m.chapters.size()), 2, "the chapter scenes' layouts gameRally and GameRallyChapterTwo"},
      {"stages in the second chapter", second, GameRallyChapterTwo::kStages,
       "GameRallyChapterTwo's point1 to point" + std::to_string(GameRallyChapterTwo::kStages)},
      {"as the second chapter's first stage", secondFirst, GameRallyChapterTwo::kFirstStage,
       "GameRallyChapterTwo, whose point1 is stage " + std::to_string(GameRallyChapterTwo::kFirstStage)},
  };
  const std::string file = "content.json: ";
  for (const Fixed& f : fixed) {
    if (f.listed != f.fixed) {
      error = file + "lists " + std::to_string(f.listed) + " " + f.what + ", but the game fixes " +
              std::to_string(f.fixed) + " (" + f.by + "); the generator's content tables must keep to it";
      return false;
    }
  }
  if (!Consecutive(m.chapters, m.stages)) {
    error = file + "the chapters must hold stages 1 to " + std::to_string(m.stages) + ", one after another";
    return false;
  }
  if (!Consecutive(m.environments, m.stages)) {
    error = file + "the environments' stage panels must hold stages 1 to " + std::to_string(m.stages) +
            ", one after another";
    return false;
  }
  if (!Numbered(m.environments) || !Numbered(m.circuits)) {
    error = file + "environments and circuits must be numbered 1, 2, 3 ... in order";
    return false;
  }
  auto find = [&](auto& row) {
    for (const BuildEntry& b : build)
      if (b.name == row.scene) row.index = b.index;
    if (row.index < 0) error = file + "names the scene '" + row.scene + "', which the build list lacks";
    return row.index >= 0;
  };
  for (auto& c : m.chapters)
    if (!find(c)) return false;
  for (auto& e : m.environments)
    if (!find(e)) return false;
  for (auto& c : m.circuits)
    if (!find(c)) return false;
  return true;
}

bool LoadContent(const std::string& scenesDir, const std::vector<BuildEntry>& build, std::string& error) {
  ContentManifest m;
  if (!ReadContentManifest(scenesDir + "/content.json", m, error)) return false;
  if (!CheckContent(m, build, error)) {
    error = scenesDir + "/" + error;
    return false;
  }
  Content::Set(std::move(m));
  return true;
}

bool LoadContent(const std::string& scenesDir, std::string& error) {
  std::vector<BuildEntry> build;
  return ReadBuildList(scenesDir + "/build.json", build, error) && LoadContent(scenesDir, build, error);
}

}  // namespace sr
