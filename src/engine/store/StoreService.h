#pragma once
// The progress store as the runtime sees it: owns the in-memory table, the database file and
// the store's lock, serves ProgressStore's static functions once installed, and writes each
// frame's changes in one transaction at the end of the frame. While the file cannot be
// written, every change stays in memory and is tried again with growing pauses.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Subsystem.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreLock.h"
#include "engine/store/StoreTable.h"

namespace sr {

class StoreService : public Subsystem {
 public:
  StoreService() = default;
  ~StoreService() override;  // tries once more to write what is left, and uninstalls itself

  // Opens (or creates) the store file; ":memory:" keeps it in SQLite's memory. False when
  // its progress could not be loaded: another game holds it (inUse()), or it cannot be read.
  // A store that loads but cannot be written is true, with notice() saying so. report gets
  // one line (also logged) for anything but a clean open.
  bool Open(const std::string& path, std::string& report, StoreAccess access = StoreAccess::Write);
  bool inUse() const { return inUse_; }
  // "<path> is in use by a running game (process 1234)" and the like, after inUse().
  const std::string& inUseBy() const { return inUseBy_; }
  // The name is a folder, a FIFO or a device: nothing was read, nothing will be written.
  bool notAFile() const { return notAFile_; }
  bool persistent() const { return db_.writable(); }
  const std::string& path() const { return db_.path(); }

  void Install() { StoreTable::Install(&table_); }
  void Uninstall();

  // True when nothing is left unwritten. While writing fails, a flush only tries again once
  // its pause is over: 0.25 s, doubling up to 8 s.
  bool Flush();
  void EndFrame() override { Flush(); }
  // Tries again and again for up to the given time; true once everything is written.
  bool FlushBeforeExit(double seconds);
  // What a failed last flush leaves unwritten, sorted.
  std::vector<std::string> UnsavedKeys() const;
  // "Progress is not being saved: <reason>" while changes cannot reach the file, else "".
  std::string notice() const;
  const std::string& notSavedReason() const { return reason_; }

  // A frame waits only a few milliseconds for a lock; the store tool can afford to wait longer.
  void SetWriteWait(int milliseconds) { db_.SetBusyWait(milliseconds); }
  // Likewise for another writer's hold on the whole store (the store tool next to another one).
  void SetLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }

  StoreTable& table() { return table_; }
  const StoreDatabase& database() const { return db_; }

 private:
  using Clock = std::chrono::steady_clock;
  bool pending() const { return table_.dirty() || db_.rewritePending(); }
  bool TryWrite();
  void Failed(const std::string& why);

  StoreTable table_;
  // Before the database, so it is let go last: closing its descriptor on the store would drop
  // SQLite's own locks on the file, which belong to the whole process.
  StoreLock lock_;
  StoreDatabase db_;
  bool inUse_ = false;
  bool notAFile_ = false;
  std::string inUseBy_;
  int lockWaitMs_ = 0;
  bool canReopen_ = false;  // the file was loaded and may become writable (full disk, remount)
  bool failing_ = false;
  std::string reason_;
  double pause_ = 0;
  Clock::time_point nextTry_{};
};

// $XDG_DATA_HOME/stagerush/progress.db, else $HOME/.local/share/stagerush/progress.db.
std::string DefaultStorePath();

}  // namespace sr
