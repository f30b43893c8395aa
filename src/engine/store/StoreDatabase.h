#pragma once
// The progress store's SQLite file: one STRICT key/value table in WAL mode. Opening checks the
// file and sets a damaged one aside (renamed, never deleted) before starting fresh; a file that
// cannot be opened for other reasons (permissions, full disk) is left exactly as it is.
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sr {

class StoreTable;

enum class StoreOpenResult {
  Opened,      // the file was good (or new) and is in use
  Recreated,   // the file was damaged: moved aside, a fresh store is in use
  Failed,      // nothing is open; the caller keeps progress in memory only
};

class StoreDatabase {
 public:
  StoreDatabase() = default;
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;
  ~StoreDatabase();

  // Fills table with the file's rows (table is emptied first, also on failure). report gets
  // one line for anything other than a clean open; the same line goes to the log.
  StoreOpenResult Open(const std::string& path, StoreTable& table, std::string& report);
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  // Writes the table's changes (and a pending wipe) in one transaction; the table is marked
  // clean only when the transaction committed, so a failed write is retried by the next flush.
  bool WriteChanges(StoreTable& table, std::string& error);

  // How long a write waits for another process's lock before the flush gives up (and is
  // retried by the next one).
  void SetBusyWait(int milliseconds);

  // Every sqlite3_step this object made: tests use it to see that a flush did no I/O.
  uint64_t stepsRun() const { return steps_; }

 private:
  enum class Check { Good, Empty, Damaged, Unusable };

  Check OpenAndLoad(const std::string& path, StoreTable& table, std::string& why);
  Check Connect(const std::string& path, std::string& why);
  Check QuickCheck(std::string& why);
  Check CheckSchema(std::string& why);
  Check LoadRows(StoreTable& table, std::string& why);
  Check Prepare(std::string& why);
  Check Classify(int rc, std::string& why) const;
  int Exec(const char* sql);
  bool Step(sqlite3_stmt* stmt, std::string& why);
  void Abort();

  sqlite3* db_ = nullptr;
  std::string path_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* wipe_ = nullptr;
  uint64_t steps_ = 0;
  int busyWaitMs_ = 5;
};

// Moves a damaged store file, with its -wal and -shm companions, to
// "<path>.corrupt-<UTC stamp>" in the same folder. Returns the new path, or "" with why filled.
std::string MoveStoreAside(const std::string& path, std::string& why);
std::string UtcStamp();  // like 20261222T201500Z

}  // namespace sr
