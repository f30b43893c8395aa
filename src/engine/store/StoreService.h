#pragma once
// The progress store as the runtime sees it: owns the in-memory table and the database file,
// serves ProgressStore's static functions once installed, and writes each frame's changes in
// one transaction at the end of the frame.
#include <cstdint>
#include <string>

#include "engine/runtime/Subsystem.h"
#include "engine/store/StoreDatabase.h"
#include "engine/store/StoreTable.h"

namespace sr {

class StoreService : public Subsystem {
 public:
  StoreService() = default;
  ~StoreService() override;  // flushes what is left, and uninstalls itself

  // Opens (or creates) the store file; ":memory:" keeps it in SQLite's memory. False when the
  // game has to go on with progress in memory only; report then says why (also logged), and
  // it names both paths when a damaged file was moved aside.
  bool Open(const std::string& path, std::string& report);
  bool persistent() const { return db_.isOpen(); }
  const std::string& path() const { return db_.path(); }

  void Install() { StoreTable::Install(&table_); }
  void Uninstall();

  // True when nothing is left unwritten. A failed write is logged once and retried by every
  // later flush, so no change is dropped while the game runs.
  bool Flush();
  void EndFrame() override { Flush(); }
  // A frame waits only a few milliseconds for a lock; the store tool can afford to wait longer.
  void SetWriteWait(int milliseconds) { db_.SetBusyWait(milliseconds); }

  StoreTable& table() { return table_; }
  const StoreDatabase& database() const { return db_; }

 private:
  StoreTable table_;
  StoreDatabase db_;
  bool writeFailing_ = false;
};

// $XDG_DATA_HOME/stagerush/progress.db, else $HOME/.local/share/stagerush/progress.db.
std::string DefaultStorePath();

}  // namespace sr
