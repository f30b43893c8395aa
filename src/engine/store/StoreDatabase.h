#pragma once
// The progress store's SQLite file: one STRICT key/value table in WAL mode, a checksum on
// every row and a layout number in user_version and again in a checksummed row. Opening reads the file as found, checks it
// and loads it from that copy, so a damaged store is kept aside byte for byte, and a store
// that can be read but not written still loads.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sr {

class StoreLock;
class StoreTable;

enum class StoreAccess {
  Write,  // the game and `store set`: damage is kept aside and repaired
  Read,   // `store get` and `list`: no file is ever changed
};

struct StoreOpening {
  bool loaded = false;      // the table holds the store's progress (every row that passed)
  bool writable = false;    // changes reach the file
  bool retryable = false;   // not writable now, but may be later (full disk, read-only mount)
  std::string notSaved;     // why changes do not reach the file; "" when writable
  std::string report;       // "" for a clean open; otherwise one line, also logged
  std::string aside;        // where a damaged store was kept
};

class StoreDatabase {
 public:
  static constexpr int kLayout = 1;  // user_version of the layout this build writes

  StoreDatabase() = default;
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;
  ~StoreDatabase();

  // The checksum of the layout row, which keeps kLayout where a flipped header bit cannot
  // pass for a newer version.
  static int64_t LayoutSum(int layout);

  // Fills table (emptied first) from the store at path; ":memory:" keeps it in SQLite's memory.
  // lock, when held on the store, follows a fresh copy of a damaged store into its place.
  StoreOpening Open(const std::string& path, StoreTable& table, StoreAccess access, StoreLock* lock = nullptr);
  // Reads the store through SQLite while another process owns it: no checks beyond the rows'
  // own, no repair, nothing written.
  StoreOpening OpenShared(const std::string& path, StoreTable& table);
  // After an open that left the store unwritable for a passing reason: tries again, and
  // writes the whole table when the file has to be written anew.
  bool OpenForWriting(StoreTable& table, std::string& why);
  void Close();
  bool writable() const { return db_ != nullptr && upsert_ != nullptr; }
  // The next successful write rewrites every key, not just the changed ones.
  bool rewritePending() const { return rewrite_; }
  const std::string& path() const { return path_; }

  // Writes the table's changes (and a pending wipe) in one transaction; the table is marked
  // clean only when the transaction committed, so a failed write is retried by the next flush.
  bool WriteChanges(StoreTable& table, std::string& error);

  // How long a write waits for another connection's lock before the flush gives up.
  void SetBusyWait(int milliseconds);

  // Every sqlite3_step this object made: tests use it to see that a flush did no I/O.
  uint64_t stepsRun() const { return steps_; }

 private:
  StoreOpening OpenFile(const std::string& path, StoreTable& table, StoreAccess access, StoreLock* lock);
  bool Exec(const char* sql, std::string& why);
  bool Step(sqlite3_stmt* stmt, std::string& why);
  bool Rewrite(StoreTable& table, std::string& why);
  bool PrepareWrites(std::string& why);

  sqlite3* db_ = nullptr;
  std::string path_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* wipe_ = nullptr;
  uint64_t steps_ = 0;
  int busyWaitMs_ = 5;
  bool rewrite_ = false;
};

}  // namespace sr
