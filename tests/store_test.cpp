// Progress store: the in-memory table, its SQLite file, damaged and unusable files, crash
// safety, and the `stagerush store` tool.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/store/GhostDatabase.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreService.h"
#include "engine/store/StoreSnapshot.h"
#include "engine/store/StoreTool.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "progress/StoreKeys.h"
#include "temp_folder.h"

namespace sr {
namespace {
namespace fs = std::filesystem;

using TempDir = testkit::TempFolder;

// Collects log lines for the length of a test.
class LogCapture {
 public:
  // The sink gets this object's address, and the destructor sets the sink to null instead of
  // restoring an earlier one. Captures therefore cannot be nested, and the object must stay where
  // it was built.
  LogCapture() { Log::SetSink(&LogCapture::Take, this); }
  ~LogCapture() { Log::SetSink(nullptr, nullptr); }
  std::string all() const { return all_; }

 private:
  // Static, because the sink is a plain function with a separate context pointer; that pointer
  // comes back as self.
  static void Take(std::string_view line, void* self) {
    static_cast<LogCapture*>(self)->all_ += std::string(line) + "\n";
  }
  std::string all_;
};

// Reads raw bytes, so copies can be compared exactly. A file that cannot be opened gives "", the
// same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the next
  // one already sees the whole file.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Goes straight to SQLite, past StoreService, to build states the service itself would not write.
// sqlite3_open creates an absent file, which several cases rely on. A failed ASSERT here leaves
// only this helper, not the calling test.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A store file holding a few known keys, flushed and closed.
void MakeStore(const std::string& path, int extraKeys = 0) {
  StoreService s;
  std::string report;
  ASSERT_TRUE(s.Open(path, report)) << report;
  s.table().SetInt("Money", 120);
  // 0.1 has no exact binary form, so the exact comparisons after reopening show that the float
  // comes back bit for bit.
  s.table().SetFloat("Sound", 0.1f);
  s.table().SetString("ProfileName", "Ana\tMaria");
  // With extraKeys = 200 the values alone come to 40,000 characters, enough for the file to span
  // many pages and for cutting it in half to lose real data.
  for (int i = 0; i < extraKeys; ++i) s.table().SetString("filler" + std::to_string(i), std::string(200, 'x'));
  ASSERT_TRUE(s.Flush());
}

// ---- in-memory table -------------------------------------------------------------------

TEST(StoreTable, AbsentKeysAndOtherKindsReadAsNothing) {
  StoreTable t;
  EXPECT_EQ(t.GetInt("Money"), 0);
  EXPECT_EQ(t.GetFloat("Sound"), 0.f);
  EXPECT_EQ(t.GetString("ProfileName"), "");

  t.SetInt("I", 7);
  t.SetFloat("F", 0.5f);
  t.SetString("S", "OK");
  // No kind is converted to another: the int 7 reads as 0.f and as "", not as 7.f or "7".
  EXPECT_EQ(t.GetInt("I"), 7);
  EXPECT_EQ(t.GetFloat("I"), 0.f);
  EXPECT_EQ(t.GetString("I"), "");
  EXPECT_EQ(t.GetFloat("F"), 0.5f);
  EXPECT_EQ(t.GetInt("F"), 0);
  EXPECT_EQ(t.GetString("S"), "OK");
  EXPECT_EQ(t.GetInt("S"), 0);
  EXPECT_EQ(t.GetInt("i"), 0) << "keys are case-sensitive";

  t.SetFloat("I", 2.f);  // a later write of another kind replaces the value
  EXPECT_EQ(t.GetInt("I"), 0);
  EXPECT_EQ(t.GetFloat("I"), 2.f);
}

TEST(StoreTable, OnlyRealChangesAreMarkedForTheNextFlush) {
  StoreTable t;
  t.SetInt("Money", 5);
  t.SetFloat("Sound", 0.25f);
  t.SetString("ProfileName", "Ana");
  // Sets the baseline: from here on, only a write that differs in value or kind should count as a
  // change.
  t.MarkClean();

  t.SetInt("Money", 5);
  t.SetFloat("Sound", 0.25f);
  t.SetString("ProfileName", "Ana");
  EXPECT_FALSE(t.dirty());

  t.SetFloat("Money", 5.f);  // same number, other kind
  t.SetInt("Money", 5);
  t.SetInt("Money", 6);      // one key changed three times is one row to write
  int rows = 0;
  // The callback sees the final state of a changed key, not its history: Money went from int 5 to
  // float 5, back to int 5 and then to int 6, and is reported once, with 6.
  t.ForEachChanged([&](std::string_view key, const StoredValue& v) {
    ++rows;
    EXPECT_EQ(key, "Money");
    EXPECT_EQ(v.i, 6);
  });
  EXPECT_EQ(rows, 1);
}

TEST(ProgressStore, WorksInMemoryWithoutAServiceAndFollowsTheInstalledOne) {
  // With no service installed, the static calls work on a built-in table that lives as long as the
  // process.
  ProgressStore::SetInt("Purchase 2", 2);
  EXPECT_EQ(ProgressStore::GetInt("Purchase 2"), 2);
  {
    StoreService service;
    std::string report;
    ASSERT_TRUE(service.Open(":memory:", report));
    service.Install();
    // Installing switches tables without copying: the 2 written before stays in the built-in table
    // and is not visible through the service.
    EXPECT_EQ(ProgressStore::GetInt("Purchase 2"), 0);
    ProgressStore::SetString("playerTiming", "01:02");
    EXPECT_EQ(service.table().GetString("playerTiming"), "01:02");
    // Wipes the installed service's table only; the built-in one still holds its 2 once the block
    // ends.
    ProgressStore::DeleteAll();
    EXPECT_EQ(ProgressStore::GetString("playerTiming"), "");
  }
  // A destroyed service no longer serves; the built-in table is back.
  EXPECT_EQ(ProgressStore::GetInt("Purchase 2"), 2);
  // The built-in table is shared by the whole test process, so the key is removed to keep it out
  // of other tests.
  ProgressStore::DeleteAll();
  EXPECT_EQ(ProgressStore::GetInt("Purchase 2"), 0);
}

// These spellings are the keys under which progress is saved, so changing one would cut players
// off from stored values. The families are irregular: "Purchase 2" has a space, "Car7Speed" has
// its number in the middle and "Previousstage1" has a small s.
TEST(StoreKeys, NumberedFamiliesAreSpelledAsStored) {
  EXPECT_EQ(PurchaseKey(2), "Purchase 2");
  EXPECT_EQ(PurchaseKey(12), "Purchase 12");
  EXPECT_EQ(CarSpeedKey(7), "Car7Speed");
  EXPECT_EQ(EnvironmentLevelKey(3), "EnvironmentLevel3");
  EXPECT_EQ(EnvironmentLevelUnlockedKey(5), "EnvironmentLevel5Unlocked");
  EXPECT_EQ(PreviousStageKey(1), "Previousstage1");
}

// ---- the store file --------------------------------------------------------------------

TEST(StoreFile, ValuesOfEveryKindSurviveReopening) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  MakeStore(path);
  {
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    EXPECT_EQ(report, "");
    EXPECT_EQ(s.table().GetInt("Money"), 120);
    EXPECT_EQ(s.table().GetFloat("Sound"), 0.1f);
    EXPECT_EQ(s.table().GetString("ProfileName"), "Ana\tMaria");
    s.table().SetFloat("Money", 1.5f);        // kind change reaches the file
    s.table().SetInt("Purchase 2", 2);
    static_cast<Subsystem&>(s).EndFrame();    // the runtime's end of frame flushes
  }
  // A new service has an empty table until it loads the file, so these reads show what EndFrame
  // really wrote. Money must have changed kind on disk as well: it now reads 0 as an int and 1.5
  // as a float.
  StoreService s;
  std::string report;
  ASSERT_TRUE(s.Open(path, report));
  EXPECT_EQ(s.table().GetInt("Money"), 0);
  EXPECT_EQ(s.table().GetFloat("Money"), 1.5f);
  EXPECT_EQ(s.table().GetInt("Purchase 2"), 2);
}

TEST(StoreFile, FlushWritesOnlyChangedKeysAndNothingWhenNothingChanged) {
  TempDir dir;
  StoreService s;
  std::string report;
  ASSERT_TRUE(s.Open(dir / "progress.db", report));
  s.table().SetInt("Money", 10);
  s.table().SetInt("Gold", 3);
  ASSERT_TRUE(s.Flush());

  // stepsRun serves as a cost counter: comparing it before and after a flush shows how much work
  // reached SQLite.
  uint64_t steps = s.database().stepsRun();
  ASSERT_TRUE(s.Flush());
  s.table().SetInt("Money", 10);
  s.table().SetInt("Gold", 3);
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(s.database().stepsRun(), steps) << "unchanged values cost no SQLite call";

  s.table().SetInt("Gold", 4);
  ASSERT_TRUE(s.Flush());
  // If the unchanged Money were written along with Gold, this would be four steps instead of
  // three.
  EXPECT_EQ(s.database().stepsRun(), steps + 3) << "begin, one row, commit";
}

TEST(StoreFile, DeleteAllEmptiesTheFileAtTheNextFlush) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  MakeStore(path);
  {
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    s.table().DeleteAll();
    s.table().SetInt("Rewind", 2);  // written after the wipe, in the same frame
    ASSERT_TRUE(s.Flush());
  }
  StoreService s;
  std::string report;
  ASSERT_TRUE(s.Open(path, report));
  // The order within the frame matters: the wipe has to remove the three keys from MakeStore
  // without taking along the key set after it, which leaves exactly one row.
  EXPECT_EQ(s.table().size(), 1u);
  EXPECT_EQ(s.table().GetInt("Rewind"), 2);
}

TEST(StoreFile, AKilledProcessKeepsEveryFlushedFrame) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through exit codes, since a gtest failure recorded here would stay in the
  // child's memory. It must leave by _exit or a signal: returning would run the TempDir destructor
  // and delete the folder the parent still needs.
  if (child == 0) {
    StoreService s;
    std::string report;
    if (!s.Open(path, report)) _exit(3);
    s.table().SetInt("Money", 250);
    s.table().SetString("Purchase 2", "flushed");
    if (!s.Flush()) _exit(4);
    s.table().SetInt("Gold", 9);  // the frame in progress: may be lost, must not corrupt
    // SIGKILL cannot be caught, so no destructor or last flush runs, and what the parent finds is
    // what Flush alone had put in the file. The _exit(5) is reached only if raise fails.
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  StoreService s;
  std::string report;
  // Opening has to succeed with an empty report: the killed process must leave the store neither
  // marked as in use nor looking damaged.
  ASSERT_TRUE(s.Open(path, report));
  EXPECT_EQ(report, "");
  EXPECT_EQ(s.table().GetInt("Money"), 250);
  EXPECT_EQ(s.table().GetString("Purchase 2"), "flushed");
  EXPECT_EQ(s.table().GetInt("Gold"), 0);
}

// Runs fn in a child process, as an ordinary user when the tests run as root (root reads and
// writes through any permission). fn returns what went wrong, "" for nothing.
std::string InChild(bool asOtherUser, const std::function<std::string()>& fn) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(pipeFds[0]);
    std::string out;
    // The group is changed first, because after setuid the process would no longer have the right
    // to change it. This happens in the child alone, so the parent keeps the rights it needs to
    // clean up.
    if (asOtherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) out = "cannot drop root";
    if (out.empty()) out = fn();
    if (!out.empty() && write(pipeFds[1], out.data(), out.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent has to close its own write end, or the read loop below would never see the end of
  // the data.
  close(pipeFds[1]);
  std::string got;
  char buf[512];
  // The pipe is drained before waitpid, so a message larger than the pipe's buffer cannot leave
  // the child stuck in write while the parent waits for it to exit.
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "child died: " + got;
  return got;
}

// Lists the full paths of the main files that were set aside. Their -wal and -shm companions are
// skipped, so one damaged store counts as one copy however many files it had.
std::vector<std::string> AsideCopies(const TempDir& dir) {
  std::vector<std::string> out;
  for (const std::string& n : dir.Names())
    if (n.rfind("progress.db.corrupt-", 0) == 0 && !n.ends_with("-wal") && !n.ends_with("-shm")) out.push_back(dir / n);
  return out;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(StoreFile, AWriteThatKeepsFailingIsRetriedShownAndListedAtExit) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  {
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    // Starts after Open, so the counts further down cover only what the failing and recovering
    // writes log.
    LogCapture log;
    sqlite3* other = nullptr;  // another program holds the file's write lock
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write
    // and the flush below would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.table().SetInt("Money", 360);
    s.table().SetInt("Gold", 3);
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(s.notice(), "Progress is not being saved: database is locked");
    const uint64_t steps = s.database().stepsRun();
    EXPECT_FALSE(s.Flush());
    // A Flush during the pause fails without calling SQLite, so a locked file does not cost every
    // frame a fresh attempt.
    EXPECT_EQ(s.database().stepsRun(), steps) << "the next try waits out its pause";
    EXPECT_FALSE(s.FlushBeforeExit(0.3));
    // The keys come back sorted, not in the order they were set.
    EXPECT_EQ(s.UnsavedKeys(), (std::vector<std::string>{"Gold", "Money"}));
    EXPECT_EQ(s.table().GetInt("Money"), 360) << "kept in memory";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(s.FlushBeforeExit(2.0));
    EXPECT_EQ(s.notice(), "");
    // Several tries failed, yet the failure is logged once and the recovery once, so a lasting
    // fault does not fill the log.
    EXPECT_EQ(Count(log.all(), "cannot write to " + path), 1) << log.all();
    EXPECT_EQ(Count(log.all(), "works again"), 1) << log.all();
  }
  // The first service is gone by now, which this needs: a store that is still open would be
  // refused as in use.
  StoreService again;
  std::string report;
  ASSERT_TRUE(again.Open(path, report));
  EXPECT_EQ(again.table().GetInt("Money"), 360);
}

TEST(StoreFile, AStoreThatCanBeReadButNotWrittenStillLoads) {
  struct Case {
    const char* name;
    bool folderReadOnly;
  };
  for (const Case c : {Case{"read-only file", false}, Case{"read-only folder", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "progress.db";
    MakeStore(path);
    const std::string before = ReadFile(path);
    // mkdtemp creates the folder for its owner alone. Others need read and execute rights on it,
    // or the unprivileged child could not even reach the file.
    fs::permissions(dir / "", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Without write permission on the folder, no new file can be created beside the store either,
    // so loading has to work without adding any.
    if (c.folderReadOnly)
      fs::permissions(dir / "", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    // The checks return text instead of using EXPECT, because they run in a forked child whose
    // gtest results the parent does not see.
    std::string failures = InChild(true, [&]() -> std::string {
      LogCapture log;
      StoreService s;
      std::string report;
      if (!s.Open(path, report)) return "not loaded: " + report;
      if (s.table().GetInt("Money") != 120 || s.table().GetString("ProfileName") != "Ana\tMaria") return "wrong values";
      if (s.persistent() || s.notice().rfind("Progress is not being saved: ", 0) != 0) return "notice: " + s.notice();
      s.table().SetInt("Money", 130);
      if (s.FlushBeforeExit(0.2)) return "a write reported success";
      if (s.UnsavedKeys() != std::vector<std::string>{"Money"}) return "unsaved keys not listed";
      std::ostringstream out, err;
      // The tool reads the file, so it prints the stored 120 and not the 130 that exists only in
      // the service's memory.
      if (RunStoreTool({"--store", path, "get", "Money"}, out, err) != 0 || out.str() != "120\n")
        return "store get: " + err.str();
      return {};
    });
    EXPECT_EQ(failures, "");
    // Write permission has to come back before TempDir ends, or an ordinary user could not delete
    // the folder's contents.
    fs::permissions(dir / "", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(AsideCopies(dir).empty());
  }
}

TEST(StoreFile, AFullDiskLoadsTheStoreAndWritingHealsWhenSpaceReturns) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  MakeStore(path);
  // The signal setting and the size limit apply to a whole process, so they are changed in a child
  // and cannot affect other tests.
  std::string failures = InChild(false, [&]() -> std::string {
    signal(SIGXFSZ, SIG_IGN);  // as the game does: a write past the limit fails instead
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t hard = limit.rlim_max;
    // A soft limit of one byte stands in for the full disk: existing files can still be read, but
    // writes past the first byte fail. The hard limit stays as it was, which allows the soft one
    // to be raised again below without special rights.
    limit.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &limit);
    StoreService s;
    std::string report;
    if (!s.Open(path, report)) return "not loaded: " + report;
    if (s.table().GetInt("Money") != 120) return "progress not loaded";
    s.table().SetInt("Money", 360);
    if (s.FlushBeforeExit(0.2) || s.notice().empty()) return "a write to a full disk passed";
    limit.rlim_cur = hard;
    setrlimit(RLIMIT_FSIZE, &limit);
    if (!s.FlushBeforeExit(3.0)) return "no recovery: " + s.notSavedReason();
    if (!s.notice().empty()) return "notice stayed";
    return {};
  });
  EXPECT_EQ(failures, "");
  // Read back in the parent, where no limit was set: the write made after the recovery must be in
  // the file, and the untouched Sound must have survived the failed attempts.
  StoreService s;
  std::string report;
  ASSERT_TRUE(s.Open(path, report)) << report;
  EXPECT_EQ(s.table().GetInt("Money"), 360);
  EXPECT_EQ(s.table().GetFloat("Sound"), 0.1f);
}

// A store file with saves still in its -wal, copied as a killed game leaves it.
void MakeStoreWithLog(const std::string& path) {
  // Declared before the service, so the live folder is removed only after the service has closed.
  TempDir live;
  StoreService s;
  std::string report;
  ASSERT_TRUE(s.Open(live / "progress.db", report));
  for (int i = 0; i < 5; ++i) {
    s.table().SetInt("Money", 100 + i);
    s.table().SetString("Save" + std::to_string(i), std::string(300, 'a' + i));
    ASSERT_TRUE(s.Flush());
  }
  // The copy has to be taken while s is still open: when the last connection closes, SQLite moves
  // the log into the main file and deletes it.
  for (const char* suffix : {"", "-wal", "-shm"}) WriteFile(path + suffix, ReadFile(live / "progress.db" + suffix));
  // Guards the premise of the test: with an empty log there would be no frame to damage.
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

TEST(StoreFile, ADamagedStoreIsKeptAsideWithItsLogExactlyAsFound) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  MakeStoreWithLog(path);
  std::string wal = ReadFile(path + "-wal");
  // A SQLite log starts with a 32-byte header and each frame with a 24-byte one, so this is offset
  // 156, byte 100 of the first page image. One flipped bit breaks the frame's checksum. SQLite
  // treats such a frame as the end of the log and would silently drop the saves after it, so the
  // service has to notice the damage itself.
  wal[32 + 24 + 100] ^= 0x10;  // inside the first frame's page
  WriteFile(path + "-wal", wal);
  // Taken before Open, which may change or replace all three files.
  const std::string found[3] = {ReadFile(path), wal, ReadFile(path + "-shm")};

  StoreService s;
  std::string report;
  ASSERT_TRUE(s.Open(path, report));
  const std::vector<std::string> aside = AsideCopies(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), found[0]);
  EXPECT_EQ(ReadFile(aside[0] + "-wal"), found[1]);
  EXPECT_EQ(ReadFile(aside[0] + "-shm"), found[2]);
  EXPECT_NE(report.find("frame 1 of its -wal fails its checksum"), std::string::npos) << report;
  EXPECT_NE(report.find(aside[0]), std::string::npos) << report;
  // Setting the damaged files aside leaves a store that can be written again, not a session that
  // only lives in memory.
  EXPECT_TRUE(s.persistent());
}

// SQLite writes a frame's header and its page apart: a game killed in between leaves a frame
// after its last commit whose page fails the checksum. That save never finished; it is not
// damage. The same frame before a later commit is.
TEST(StoreFile, ASaveCutShortByACrashIsNotDamage) {
  struct Case {
    const char* name;
    bool beforeACommit;
  };
  for (const Case c : {Case{"a frame header over a stale page after the last commit", false},
                       Case{"a frame header over a stale page before a commit", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "progress.db";
    MakeStoreWithLog(path);
    std::string wal = ReadFile(path + "-wal");
    const size_t frameSize = 24 + 4096, frames = (wal.size() - 32) / frameSize;
    ASSERT_GE(frames, 4u);
    const size_t at = 32 + (c.beforeACommit ? 1 : frames) * frameSize;
    std::string frame = wal.substr(at - frameSize, frameSize);  // the page as an earlier save left it
    std::memcpy(frame.data(), wal.data() + at - frameSize, 24);  // the header SQLite wrote first
    frame[20] ^= 0x01;  // its checksum is of the page it never wrote
    if (c.beforeACommit) wal.replace(at, frameSize, frame);
    else wal += frame;
    WriteFile(path + "-wal", wal);

    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    if (c.beforeACommit) {
      EXPECT_NE(report.find("is damaged (frame 2 of its -wal fails its checksum)"), std::string::npos) << report;
      EXPECT_EQ(AsideCopies(dir).size(), 1u);
    } else {
      EXPECT_EQ(report, "");
      EXPECT_EQ(s.table().GetInt("Money"), 104);
      EXPECT_TRUE(AsideCopies(dir).empty());
    }
  }
}

TEST(StoreFile, ProcessesOpeningOneDamagedStoreAtOnceKeepOneCopyOfIt) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  const std::string garbage(8192, '\x5a');
  WriteFile(path, garbage);
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 8; ++i) {
    pid_t c = fork();
    ASSERT_GE(c, 0);
    if (c == 0) {
      // Each child has to close its copy of the write end; while any copy is open, the reads on
      // the gate keep blocking.
      close(gate[1]);
      char b;
      if (read(gate[0], &b, 1) < 0) _exit(9);  // all start together once the gate closes
      StoreService s;
      std::string report;
      bool opened = s.Open(path, report);
      // 0 means opened and 3 means refused because another process has the store, both fine in a
      // race; 4 is any other failure and fails the test.
      _exit(opened ? 0 : s.inUse() ? 3 : 4);
    }
    children.push_back(c);
  }
  close(gate[0]);
  // Closing the last write end makes every blocked read return 0 for end of file, which is not
  // below zero, so the children go on together.
  close(gate[1]);
  int opened = 0;
  for (pid_t c : children) {
    int status = 0;
    waitpid(c, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 4);
    opened += WEXITSTATUS(status) == 0;
  }
  // More than one child may succeed: when a winner exits, a later child can open the fresh store
  // it left. That child must find it healthy, hence the single copy below.
  EXPECT_GE(opened, 1);
  const std::vector<std::string> aside = AsideCopies(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), garbage);

  // Two copies in the same second by the same process get two names.
  StoreSnapshot snap;
  std::string why;
  ASSERT_TRUE(snap.Read(aside[0], why));
  // One snapshot is written out twice. The time in the name counts whole seconds and the process
  // id is the same, so those two alone could not tell the copies apart.
  const std::string first = snap.KeepAside(path, why), second = snap.KeepAside(path, why);
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadFile(first), garbage);
  EXPECT_EQ(ReadFile(second), garbage);
}

TEST(StoreFile, OneGamePerStoreWhileTheToolMayRead) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  StoreService game;
  std::string report;
  ASSERT_TRUE(game.Open(path, report));
  game.table().SetInt("Money", 360);
  ASSERT_TRUE(game.Flush());

  // Every name of the file is the same store, and no lock file stands beside it to lose.
  fs::create_symlink(path, dir / "link.db");
  fs::create_hard_link(path, dir / "hard.db");
  fs::create_directory(dir / "sub");
  for (const std::string& name : {path, dir / "link.db", dir / "hard.db", dir / "sub/../progress.db"}) {
    SCOPED_TRACE(name);
    StoreService second;
    EXPECT_FALSE(second.Open(name, report));
    EXPECT_TRUE(second.inUse());
    EXPECT_NE(report.find(name + " is in use by a running game (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << report;
  }
  EXPECT_FALSE(fs::exists(path + ".lock"));

  std::ostringstream out, err;
  EXPECT_EQ(RunStoreTool({"--store", dir / "link.db", "set", "Money", "5", "--kind", "int"}, out, err), 1);
  EXPECT_NE(err.str().find("is in use by a running game (process"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("; nothing was changed"), std::string::npos) << err.str();
  std::ostringstream got, err2;
  EXPECT_EQ(RunStoreTool({"--store", path, "get", "Money"}, got, err2), 0) << err2.str();
  EXPECT_EQ(got.str(), "360\n");
  EXPECT_EQ(game.table().GetInt("Money"), 360);
}

// Two store tools at once: the second waits for the first to let go instead of saying a game
// holds the store.
TEST(StoreTool, ASecondWriterWaitsBrieflyForTheFirst) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StoreService first;
    std::string report;
    if (!first.Open(path, report)) _exit(3);
    if (write(ready[1], "x", 1) != 1) _exit(4);
    usleep(300 * 1000);  // a first tool in the middle of its write
    _exit(0);
  }
  char b;
  ASSERT_EQ(read(ready[0], &b, 1), 1);
  std::ostringstream out, err;
  EXPECT_EQ(RunStoreTool({"--store", path, "set", "Gold", "7", "--kind", "int"}, out, err), 0) << err.str();
  int status = 0;
  waitpid(child, &status, 0);
  std::ostringstream got, err2;
  EXPECT_EQ(RunStoreTool({"--store", path, "get", "Gold"}, got, err2), 0) << err2.str();
  EXPECT_EQ(got.str(), "7\n");
  close(ready[0]);
  close(ready[1]);
}

TEST(StoreFile, RowsThatFailTheirChecksAreDroppedAndNamedWhileTheRestLoads) {
  struct Case {
    const char* sql;
    const char* dropped;
  };
  // The UPDATEs change a value or a key without its checksum, and the renamed key shows that the
  // checksum covers the key as well. The INSERTs add a row with a kind outside 1 to 3 and one
  // whose 9999999999 does not fit in an int.
  const Case cases[] = {
      {"UPDATE progress SET ival = 999 WHERE key = 'Money'", "Money"},
      {"UPDATE progress SET sval = 'Eve' WHERE key = 'ProfileName'", "ProfileName"},
      {"UPDATE progress SET key = 'money' WHERE key = 'Money'", "money"},
      {"INSERT INTO progress VALUES ('Gold', 7, 5, NULL, NULL, 0)", "Gold"},
      {"INSERT INTO progress VALUES ('Gold', 1, 9999999999, NULL, NULL, 0)", "Gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    TempDir dir;
    const std::string path = dir / "progress.db";
    MakeStore(path);
    RunSql(path, c.sql);
    const std::string found = ReadFile(path);
    LogCapture log;
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    EXPECT_NE(log.all().find("dropped the row \"" + std::string(c.dropped) + "\""), std::string::npos) << log.all();
    EXPECT_EQ(s.table().Find(c.dropped), nullptr);
    EXPECT_EQ(s.table().GetFloat("Sound"), 0.1f);
    // MakeStore leaves three rows. An UPDATE spoils one of them, so two load; an INSERT adds a
    // fourth that is dropped, so three load.
    EXPECT_EQ(s.table().size(), std::string(c.sql).starts_with("INSERT") ? 3u : 2u);
    const std::vector<std::string> aside = AsideCopies(dir);
    ASSERT_EQ(aside.size(), 1u);
    // The whole file as found is set aside even though the store stays in use, so the dropped rows
    // are not lost.
    EXPECT_EQ(ReadFile(aside[0]), found);
    EXPECT_TRUE(s.persistent());
  }
}

TEST(StoreFile, AStoreOfANewerVersionIsReadOnlyAndNeverMovedAside) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  MakeStore(path);
  // A newer version keeps its layout number in the header and in the checksummed row.
  RunSql(path, ("PRAGMA user_version = 2; UPDATE store_layout SET layout = 2, sum = " +
                std::to_string(StoreDatabase::LayoutSum(2)))
                   .c_str());
  const std::string before = ReadFile(path);
  {
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    EXPECT_NE(report.find("made by a newer version of Stage Rush (layout 2)"), std::string::npos) << report;
    EXPECT_EQ(s.table().GetInt("Money"), 120);
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.notice(), "Progress is not being saved: the store was made by a newer version of Stage Rush");
    s.table().SetInt("Money", 1);
    EXPECT_FALSE(s.FlushBeforeExit(1.0));
  }
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_TRUE(AsideCopies(dir).empty());
}

TEST(StoreFile, AStoreOfTheLayoutBeforeChecksumsIsUpgradedInPlace) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  // This table has five columns and no checksum. It is written out in full here so that the test
  // does not depend on the table the current code creates.
  RunSql(path,
         "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)),"
         " ival INTEGER, fval REAL, sval TEXT) STRICT, WITHOUT ROWID;"
         "INSERT INTO progress VALUES ('Money', 1, 250, NULL, NULL), ('Sound', 2, NULL, 0.5, NULL),"
         " ('ProfileName', 3, NULL, NULL, 'Ana');");
  {
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    EXPECT_EQ(report, "");
    EXPECT_EQ(s.table().GetInt("Money"), 250);
  }
  // The second opening has to accept what the first one left behind, again with nothing to report.
  StoreService s;
  std::string report;
  ASSERT_TRUE(s.Open(path, report));
  EXPECT_EQ(report, "");
  EXPECT_EQ(s.table().GetFloat("Sound"), 0.5f);
  EXPECT_EQ(s.table().GetString("ProfileName"), "Ana");
  EXPECT_TRUE(AsideCopies(dir).empty());
}

// ---- damaged and unusable files --------------------------------------------------------

struct DamagedCase {
  const char* name;
  // A plain function pointer, which lambdas without captures convert to, so each case gets its
  // path as an argument.
  void (*make)(const std::string& path);
};

// The first three cases are not whole SQLite files. The others are sound databases whose tables do
// not match the store's, and these must be set aside just the same.
const DamagedCase kDamaged[] = {
    {"garbage", [](const std::string& p) {
       WriteFile(p, std::string(4096, '\x5a'));
       // A log left next to the damaged file has to move with it; beside the fresh store it would
       // belong to the wrong database.
       WriteFile(p + "-wal", "stale wal");
     }},
    {"truncated", [](const std::string& p) {
       MakeStore(p, 200);
       // The file keeps its header but loses half of its pages, so it looks like SQLite at first
       // sight.
       fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"header only", [](const std::string& p) {
       MakeStore(p);
       // A SQLite header takes 100 bytes, so at 60 bytes not even that is complete.
       fs::resize_file(p, 60);
     }},
    {"other tables", [](const std::string& p) { RunSql(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"wrong columns", [](const std::string& p) {
       RunSql(p, "CREATE TABLE progress (key TEXT PRIMARY KEY, value ANY) STRICT, WITHOUT ROWID");
     }},
    {"not strict", [](const std::string& p) {
       // Has the five columns of the older layout but lacks STRICT, without which SQLite would
       // accept text in an integer column.
       RunSql(p, "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER,"
                 " fval REAL, sval TEXT) WITHOUT ROWID");
     }},
};

TEST(StoreFile, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  for (const DamagedCase& c : kDamaged) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "progress.db";
    c.make(path);
    // Both facts are recorded before Open, which moves the files away.
    const std::string original = ReadFile(path);
    const bool hadWal = fs::exists(path + "-wal");
    LogCapture log;
    std::string report;
    {
      StoreService s;
      ASSERT_TRUE(s.Open(path, report)) << report;
      s.table().SetInt("Money", 1);
      ASSERT_TRUE(s.Flush());
    }
    const std::vector<std::string> aside = AsideCopies(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), original) << "kept byte for byte";
    if (hadWal) {
      EXPECT_EQ(ReadFile(aside[0] + "-wal"), "stale wal");
    }
    // progress.db.corrupt-20261222T201500Z-<pid>
    const std::string name = fs::path(aside[0]).filename().string();
    // "progress.db.corrupt-" is 20 characters and the time stamp 16, so the process id starts
    // after position 36 with its dash.
    EXPECT_EQ(name.substr(36), "-" + std::to_string(getpid()));
    EXPECT_NE(report.find(path), std::string::npos) << report;
    EXPECT_NE(report.find(aside[0]), std::string::npos) << report;
    EXPECT_NE(log.all().find(report), std::string::npos);

    StoreService again;
    ASSERT_TRUE(again.Open(path, report));
    // The string still held the first report, so this also shows that Open clears it. The fresh
    // store must not be set aside in its turn.
    EXPECT_EQ(report, "");
    EXPECT_EQ(again.table().GetInt("Money"), 1);
  }
}

// A store is data: an object this game never makes (a trigger that would run at every save,
// a view, another table, a column more, an index) makes it damaged. It is kept aside as found,
// the keys that pass their checks go into a fresh copy, and nothing of it runs.
TEST(StoreFile, ObjectsThatAreNotOursMakeTheStoreDamagedAndNeverRun) {
  const std::pair<const char*, const char*> cases[] = {
      {"a trigger", "CREATE TRIGGER wipe AFTER INSERT ON progress BEGIN DELETE FROM progress; END"},
      {"a view", "CREATE VIEW everything AS SELECT * FROM progress"},
      {"another table", "CREATE TABLE extra (a INTEGER)"},
      {"a column more", "ALTER TABLE progress ADD COLUMN extra INTEGER"},
      {"an index", "CREATE INDEX byKind ON progress (kind)"},
  };
  for (const auto& [name, sql] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string path = dir / "progress.db";
    MakeStore(path);
    RunSql(path, sql);
    const std::string found = ReadFile(path);
    {
      StoreService s;
      std::string report;
      ASSERT_TRUE(s.Open(path, report));
      EXPECT_NE(report.find("is damaged ("), std::string::npos) << report;
      EXPECT_NE(report.find("started it again with the 3 keys"), std::string::npos) << report;
      EXPECT_EQ(s.table().size(), 3u);
      const std::vector<std::string> aside = AsideCopies(dir);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadFile(aside[0]), found);
      s.table().SetInt("Gold", 4);
      ASSERT_TRUE(s.Flush());
    }
    StoreService again;
    std::string report;
    ASSERT_TRUE(again.Open(path, report));
    EXPECT_EQ(report, "");
    EXPECT_EQ(again.table().GetInt("Money"), 120);
    EXPECT_EQ(again.table().GetInt("Gold"), 4);
    EXPECT_EQ(again.table().GetString("ProfileName"), "Ana\tMaria");
  }
}

// user_version sits in the header, under no checksum: a flipped bit in it is damage, never a
// newer version's store, which would be read-only for good.
TEST(StoreFile, AFlippedBitInTheLayoutNumberIsDamageNotANewerVersion) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  MakeStore(path);
  const std::string clean = ReadFile(path);
  for (int bit = 0; bit < 32; ++bit) {
    SCOPED_TRACE(bit);
    for (const std::string& n : dir.Names()) fs::remove(dir / n);
    std::string bytes = clean;
    bytes[60 + bit / 8] = static_cast<char>(bytes[60 + bit / 8] ^ (1 << (bit % 8)));
    WriteFile(path, bytes);
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    EXPECT_NE(report.find("is damaged (its header's layout number"), std::string::npos) << report;
    EXPECT_EQ(s.table().GetInt("Money"), 120);
    EXPECT_TRUE(s.persistent());
  }
}

// The fresh copy of a damaged store is written whole under another name and renamed in: a game
// killed on the way leaves the damaged store or the whole fresh copy, which the next start puts
// in place, and never an empty store.
TEST(StoreFile, AKillWhileADamagedStoreIsReplacedLeavesNoEmptyStore) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  MakeStore(path);
  const std::string good = ReadFile(path);
  const std::string garbage(8192, '\x5a');
  struct Case {
    const char* name;
    const char* leftover;  // what the killed game had written beside the store
    bool damagedStill;     // the store itself is still the damaged one
  };
  for (const Case c : {Case{"killed after the fresh copy was whole", ".fresh", true},
                       Case{"killed after the old log went", ".fresh", true},
                       Case{"killed while writing the fresh copy", ".fresh-part", true}}) {
    SCOPED_TRACE(c.name);
    for (const std::string& n : dir.Names()) fs::remove(dir / n);
    WriteFile(path, garbage);
    if (std::string(c.name).find("log") == std::string::npos) WriteFile(path + "-wal", "stale wal");
    WriteFile(path + c.leftover, std::string(c.leftover) == ".fresh" ? good : good.substr(0, 1000));
    LogCapture log;
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    if (std::string(c.leftover) == ".fresh") {
      EXPECT_EQ(report, "");
      EXPECT_NE(log.all().find("put in place the fresh copy"), std::string::npos) << log.all();
      EXPECT_EQ(s.table().GetInt("Money"), 120);
    } else {
      EXPECT_NE(report.find("is damaged"), std::string::npos) << report;
    }
    EXPECT_FALSE(fs::exists(path + ".fresh"));
    EXPECT_FALSE(fs::exists(path + ".fresh-part"));
  }
}

// Ghosts share the file: a damaged store's fresh copy keeps those that pass their checks and
// the report names the rest, as it names the keys.
TEST(StoreFile, ADamagedStoreKeepsTheGhostsThatPassAndNamesTheRest) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  MakeStore(path);
  {
    GhostDatabase ghosts;
    ASSERT_TRUE(ghosts.Open(path));
    ghosts.Save("chapter/3", 7, {1, 2, 3});
    ghosts.Save("chapter/4", 7, {4, 5, 6});
    ghosts.WaitForSaves();
  }
  RunSql(path, "UPDATE progress SET ival = 999 WHERE key = 'Money'; UPDATE ghosts SET data = x'040506ff' WHERE key = 'chapter/4'");
  LogCapture log;
  {
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(path, report));
    EXPECT_NE(report.find("started it again with the 2 keys that passed their checks and its 1 ghosts that passed"),
              std::string::npos) << report;
    EXPECT_NE(report.find("dropped the keys \"Money\"; dropped the ghosts \"chapter/4\""), std::string::npos) << report;
    EXPECT_NE(log.all().find("dropped the ghost \"chapter/4\", which fails its checks"), std::string::npos);
  }
  GhostDatabase ghosts;
  ASSERT_TRUE(ghosts.Open(path));
  std::vector<uint8_t> run;
  EXPECT_TRUE(ghosts.Load("chapter/3", 7, run));
  EXPECT_EQ(run, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(ghosts.Load("chapter/4", 7, run));
}

TEST(StoreFile, AnEmptyFileIsAFreshStoreWithNothingMovedAside) {
  TempDir dir;
  WriteFile(dir / "progress.db", "");
  {
    StoreService s;
    std::string report;
    ASSERT_TRUE(s.Open(dir / "progress.db", report));
    EXPECT_EQ(report, "");
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"progress.db"}));
}

TEST(StoreFile, AFileThatCannotBeReadIsLeftAloneAndTheGameGoesOnInMemory) {
  TempDir dir;
  fs::create_directory(dir / "progress.db");  // in the way, not damaged
  ASSERT_EQ(mkfifo((dir / "fifo.db").c_str(), 0644), 0);  // opening it to read would wait forever
  WriteFile(dir / "plainfile", "x");
  const std::pair<std::string, std::string> cases[] = {
      {dir / "progress.db", " is a folder, not a store file"},
      {dir / "fifo.db", " is a FIFO, not a store file"},
      {dir / "plainfile/progress.db", " cannot be read"},
  };
  for (const auto& [path, says] : cases) {
    SCOPED_TRACE(path);
    LogCapture log;
    StoreService s;
    std::string report;
    EXPECT_FALSE(s.Open(path, report));
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.notAFile(), says.starts_with(" is"));
    EXPECT_NE(report.find(path + says), std::string::npos) << report;
    EXPECT_NE(log.all().find(report), std::string::npos);

    s.table().SetInt("Money", 3);
    EXPECT_FALSE(s.FlushBeforeExit(1.0)) << "nothing is written to a store that could not be read";
    EXPECT_EQ(s.UnsavedKeys(), std::vector<std::string>{"Money"});
    EXPECT_NE(s.notice(), "");
    EXPECT_EQ(s.table().GetInt("Money"), 3);
  }
  EXPECT_TRUE(fs::is_directory(dir / "progress.db"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.db"));
  EXPECT_EQ(ReadFile(dir / "plainfile"), "x");
  EXPECT_TRUE(AsideCopies(dir).empty());
}

TEST(StoreFile, DefaultPathFollowsTheDataHomeRules) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* want;
  };
  // Only an absolute XDG_DATA_HOME counts. A relative, empty or unset one falls back to
  // .local/share under HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/stagerush/progress.db"},
      {"relative/xdg", "/home/tester/.local/share/stagerush/progress.db"},
      {"", "/home/tester/.local/share/stagerush/progress.db"},
      {nullptr, "/home/tester/.local/share/stagerush/progress.db"},
  };
  const char* oldHome = std::getenv("HOME");
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // The values are copied because setenv may invalidate what getenv returned. Afterwards the old
  // pointers serve only to tell an unset variable from an empty one, so that each is restored as
  // it was.
  const std::string savedHome = oldHome ? oldHome : "", savedXdg = oldXdg ? oldXdg : "";
  setenv("HOME", "/home/tester", 1);
  for (const Case& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1); else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultStorePath(), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
  if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

// ---- the store tool --------------------------------------------------------------------

struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun Tool(const std::string& store, std::vector<std::string> args) {
  // The store option goes in front of the arguments under test, so even an empty argument list
  // reaches the tool with a valid store.
  args.insert(args.begin(), {"--store", store});
  std::ostringstream out, err;
  int code = RunStoreTool(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(StoreTool, SetGetAndListRoundTrip) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  EXPECT_EQ(Tool(path, {"set", "Purchase 2", "2", "--kind", "int"}).code, 0);
  EXPECT_EQ(Tool(path, {"set", "Sound", "0.1", "--kind", "float"}).code, 0);
  EXPECT_EQ(Tool(path, {"--kind", "string", "set", "ProfileName", "Ana Maria"}).code, 0);
  // The lowest int must be accepted, and its leading minus must not be taken for an option.
  EXPECT_EQ(Tool(path, {"set", "Money", "-2147483648", "--kind", "int"}).code, 0);
  EXPECT_EQ(Tool(path, {"set", "playerTiming", "a\tb\\c", "--kind", "string"}).code, 0);
  // A value too small for a float becomes 0 and is accepted, unlike 1e60, which is rejected as not
  // finite.
  EXPECT_EQ(Tool(path, {"set", "odd\nkey", "1e-50", "--kind", "float"}).code, 0) << "too small for a float: 0";

  ToolRun get = Tool(path, {"get", "Sound"});
  EXPECT_EQ(get.code, 0);
  EXPECT_EQ(get.out, "0.1\n");
  EXPECT_EQ(Tool(path, {"get", "Purchase 2"}).out, "2\n");
  EXPECT_EQ(Tool(path, {"get", "playerTiming"}).out, "a\tb\\c\n") << "get prints the string as stored";

  ToolRun list = Tool(path, {"list"});
  EXPECT_EQ(list.code, 0);
  // Tabs, newlines and backslashes are escaped, so each key keeps one line of three tab-separated
  // fields. The order is by byte value, which puts capitals before small letters: "Sound" comes
  // before "odd\nkey".
  EXPECT_EQ(list.out,
            "Money\tint\t-2147483648\n"
            "ProfileName\tstring\tAna Maria\n"
            "Purchase 2\tint\t2\n"
            "Sound\tfloat\t0.1\n"
            "odd\\nkey\tfloat\t0\n"
            "playerTiming\tstring\ta\\tb\\\\c\n");

  StoreService s;  // the game sees what the tool wrote
  std::string report;
  ASSERT_TRUE(s.Open(path, report));
  EXPECT_EQ(s.table().GetInt("Purchase 2"), 2);
  EXPECT_EQ(s.table().GetFloat("Sound"), 0.1f);
}

TEST(StoreTool, AnAbsentKeyPrintsNothingAndExitsOne) {
  TempDir dir;
  ToolRun get = Tool(dir / "progress.db", {"get", "Money"});
  EXPECT_EQ(get.code, 1);
  // Empty output together with exit code 1 lets a script tell an absent key from a stored 0.
  EXPECT_EQ(get.out, "");
  EXPECT_EQ(Tool(dir / "progress.db", {"get", "money"}).code, 1);
}

TEST(StoreTool, BadCommandsAndValuesAreRejectedAndChangeNothing) {
  TempDir dir;
  const std::string path = dir / "progress.db";
  ASSERT_EQ(Tool(path, {"set", "Money", "5", "--kind", "int"}).code, 0);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The int cases sit just outside the range: 2147483648 is one above the highest int and
  // -2147483649 one below the lowest.
  const Case cases[] = {
      {{"set", "Money", "abc", "--kind", "int"}, "not an integer"},
      {{"set", "Money", "2147483648", "--kind", "int"}, "outside the int range"},
      {{"set", "Money", "-2147483649", "--kind", "int"}, "outside the int range"},
      {{"set", "Money", "1.5", "--kind", "int"}, "not an integer"},
      {{"set", "Money", "", "--kind", "int"}, "not an integer"},
      {{"set", "Money", "nan", "--kind", "float"}, "not a finite float"},
      {{"set", "Money", "1e60", "--kind", "float"}, "not a finite float"},
      {{"set", "Money", "1", "--kind", "bool"}, "unknown kind"},
      {{"set", "Money", "1"}, "needs --kind"},
      {{"get", "Money", "--kind", "int"}, "--kind belongs to set"},
      {{"get"}, "get takes 1"},
      {{"list", "extra"}, "list takes 0"},
      {{"frob"}, "unknown command"},
      {{}, "missing command"},
      {{"list", "--kind"}, "--kind needs a value"},
      {{"--verbose", "list"}, "unknown option"},
      {{"--store", "", "list"}, "--store needs a file name"},
  };
  for (const Case& c : cases) {
    ToolRun r = Tool(path, c.args);
    // Code 2 with the usage text marks a wrong command, as opposed to the 1 for an absent key or
    // an unusable store.
    EXPECT_EQ(r.code, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos);
  }
  // The first value must still be there: a rejected command may not write even part of its change.
  EXPECT_EQ(Tool(path, {"list"}).out, "Money\tint\t5\n");
}

// The game may go on in memory when its store is unusable, but the tool ends after one command, so
// a value kept only in memory would be lost while the command seemed to work.
TEST(StoreTool, AnUnusableStoreIsAnErrorNotASilentMemoryStore) {
  TempDir dir;
  fs::create_directory(dir / "progress.db");
  LogCapture log;
  ToolRun r = Tool(dir / "progress.db", {"set", "Money", "5", "--kind", "int"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot use the store at " + dir / "progress.db"), std::string::npos) << r.err;
}

TEST(StoreTool, HelpDocumentsTheAbsentKeyExit) {
  std::ostringstream out, err;
  EXPECT_EQ(RunStoreTool({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("absent key prints nothing and exits 1"), std::string::npos);
}

}  // namespace
}  // namespace sr
