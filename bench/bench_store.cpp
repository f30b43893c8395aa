// Progress store costs: a read at frame rate, and one frame's flush of ten changed keys to a
// real file (WAL, synchronous=NORMAL).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/StoreService.h"
#include "platform/ProgressStore.h"

namespace {
namespace fs = std::filesystem;

// A store filled the way a played-through game fills it.
void FillLikeAGame(sr::StoreTable& t) {
  // Eleven purchases, five levels, twelve other integers, one float and one string: 30 keys in
  // all.
  for (int n = 2; n <= 12; ++n) t.SetInt("Purchase " + std::to_string(n), n);
  for (int n = 1; n <= 5; ++n) t.SetInt("EnvironmentLevel" + std::to_string(n), n);
  for (const char* k : {"Money", "Gold", "Rewind", "Rewindmanger", "PlayerCarSelection", "CarControl",
                        "spawnpoint", "scene", "location", "PlayerMode", "Unlocked", "Batches"})
    t.SetInt(k, 7);
  t.SetFloat("Sound", 0.8f);
  t.SetString("ProfileName", "Player");
}

void BM_ReadIntKey(benchmark::State& state) {
  sr::StoreService store;
  std::string report;
  store.Open(":memory:", report);
  FillLikeAGame(store.table());
  // Writes out the pending changes first, so the reads below run against a store with nothing left
  // to flush.
  store.Flush();
  store.Install();
  for (auto _ : state) benchmark::DoNotOptimize(sr::ProgressStore::GetInt("PlayerCarSelection"));
}
BENCHMARK(BM_ReadIntKey);

void BM_WriteUnchangedFloat(benchmark::State& state) {
  sr::StoreService store;
  store.Install();
  // The first write sets the value; each timed write then repeats it, so only the unchanged case
  // is measured.
  sr::ProgressStore::SetFloat("Sound", 0.8f);
  for (auto _ : state) sr::ProgressStore::SetFloat("Sound", 0.8f);
}
BENCHMARK(BM_WriteUnchangedFloat);

// Owns a fresh directory, not just a file, so whatever SQLite puts beside the database, such as
// its WAL, is removed with it.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "bench_store.XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
    dir_ = mkdtemp(pattern.data());
  }
  ~TempStore() {
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string file() const { return (dir_ / "progress.db").string(); }

 private:
  fs::path dir_;
};

void BM_FlushTenChangedKeys(benchmark::State& state) {
  // Declared before the store so that it is destroyed after it; the directory goes only once the
  // store is gone.
  TempStore dir;
  sr::StoreService store;
  std::string report;
  if (!store.Open(dir.file(), report)) {
    state.SkipWithError(report.c_str());
    return;
  }
  FillLikeAGame(store.table());
  // Saves all the initial keys now; otherwise the first timed flush would write them too, not just
  // the ten.
  store.Flush();
  const char* keys[] = {"Money", "Gold", "Rewind", "Sound", "spawnpoint",
                        "scene", "location", "Unlocked", "Batches", "ProfileName"};
  int round = 0;
  for (auto _ : state) {
    // The round number feeds every value, so each key differs from what the last flush saved:
    // Money goes from 7 to 1, then 2, 3 and so on.
    ++round;
    state.PauseTiming();
    for (const char* k : keys) {
      // Each key keeps the type FillLikeAGame gave it: Sound a float, ProfileName a string, the
      // other eight integers.
      if (std::string_view(k) == "Sound") store.table().SetFloat(k, static_cast<float>(round) * 0.001f);
      else if (std::string_view(k) == "ProfileName") store.table().SetString(k, "Player " + std::to_string(round));
      else store.table().SetInt(k, round);
    }
    state.ResumeTiming();
    if (!store.Flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_FlushTenChangedKeys)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FlushNothingChanged(benchmark::State& state) {
  TempStore dir;
  sr::StoreService store;
  std::string report;
  store.Open(dir.file(), report);
  FillLikeAGame(store.table());
  store.Flush();
  // The flush above took every change, so this times only finding that there is nothing to write.
  for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_FlushNothingChanged);

}  // namespace
