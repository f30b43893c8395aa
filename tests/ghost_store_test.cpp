// The ghosts table: a saved run comes back on the same layout, a changed layout or a damaged
// row gives no ghost and is named in the log, and best times read as players expect.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/store/GhostDatabase.h"
#include "log_lines.h"
#include "race/GhostRun.h"
#include "temp_folder.h"

namespace sr {
namespace {

struct GhostStoreTest : ::testing::Test {
  testkit::TempFolder folder;
  const std::filesystem::path file = folder / "progress.db";
  testkit::LogLines log;
  void Exec(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  void SaveOne(const std::vector<uint8_t>& run) {
    GhostDatabase db;
    ASSERT_TRUE(db.Open(file.string()));
    db.Save("chapter/3", 77, run);
    db.WaitForSaves();
  }
};

TEST_F(GhostStoreTest, ASavedRunComesBackOnItsLayoutOnly) {
  std::vector<uint8_t> run = {'G', 'H', 'S', '1', 0};
  SaveOne(run);
  GhostDatabase db;
  ASSERT_TRUE(db.Open(file.string()));
  std::vector<uint8_t> back;
  ASSERT_TRUE(db.Load("chapter/3", 77, back));
  EXPECT_EQ(back, run);
  EXPECT_FALSE(db.Load("chapter/4", 77, back));
  // The order matters: the wrong key above leaves the row alone, but a layout of 78 against the
  // saved 77 deletes it, so the right layout finds nothing afterwards.
  EXPECT_FALSE(db.Load("chapter/3", 78, back)) << "a changed stage keeps no ghost";
  EXPECT_EQ(log.Count("ghost 'chapter/3' dropped: the stage's layout changed"), 1);
  EXPECT_FALSE(db.Load("chapter/3", 77, back)) << "the stale row is gone";
}

TEST_F(GhostStoreTest, ADamagedRowIsDroppedAndNamed) {
  SaveOne({'G', 'H', 'S', '1', 0, 1, 2, 3});
  // The new data is as long as the saved run and differs only in its last byte, so length alone
  // cannot reveal the damage.
  Exec("UPDATE ghosts SET data = X'4748533100010207' WHERE key = 'chapter/3'");
  GhostDatabase db;
  ASSERT_TRUE(db.Open(file.string()));
  std::vector<uint8_t> back;
  EXPECT_FALSE(db.Load("chapter/3", 77, back));
  EXPECT_EQ(log.Count("ghost 'chapter/3' dropped: its checksum does not match"), 1);
}

TEST_F(GhostStoreTest, WithoutAFileRunsLiveForTheSessionOnly) {
  GhostDatabase db;
  ASSERT_TRUE(db.Open(":memory:"));
  // There is no wait here: a Load straight after Save must already find the run.
  db.Save("chapter/1", 5, {1, 2});
  std::vector<uint8_t> back;
  EXPECT_TRUE(db.Load("chapter/1", 5, back));
  EXPECT_EQ(back.size(), 2u);
}

TEST(BestText, MinutesSecondsAndTenths) {
  struct Case { float seconds; const char* text; } cases[] = {
      {0, "0:00.0"}, {41.36f, "0:41.3"}, {59.99f, "0:59.9"}, {60, "1:00.0"}, {125.5f, "2:05.5"}, {-3, "0:00.0"}};
  // Tenths are cut, not rounded: 59.99 reads 0:59.9 and never 1:00.0. Negative times read as zero.
  for (const Case& c : cases) EXPECT_EQ(GhostRun::BestText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace sr
