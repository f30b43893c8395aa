#pragma once
// One game per store: a running game holds an exclusive lock on the store file itself for as
// long as it runs. The lock is on the file, not on its name, so a symbolic or hard link to the
// store is the same store, and there is no lock file to delete. The kernel drops the lock when
// the process ends, however it ends, so a killed game never leaves its store locked.
// This is the desktop's lock; every way a store is kept from two writers at once lives here.
#include <string>

namespace sr {

class StoreLock {
 public:
  enum class State {
    Held,         // ours until Release
    Absent,       // no store there and none was to be made: nothing to read or keep out
    InUse,        // another process holds it
    NotAFile,     // the name is a folder, a FIFO or a device: never a store
    Unavailable,  // it can neither be made nor opened (a read-only folder); why says which
  };

  StoreLock() = default;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock() { Release(); }

  // create: make an empty store when there is none (an empty file is a new store).
  // waitMs: how long to wait for another holder to let go; a game does not wait.
  State Acquire(const std::string& storePath, bool create, int waitMs, std::string& why);
  void Release();
  bool held() const { return fd_ >= 0; }

  // Puts the file fresh in the store's place, the lock going with it: fresh is locked
  // before the rename and the old file let go after it, so no other process can get in.
  bool ReplaceWith(const std::string& fresh, const std::string& storePath, std::string& why);

 private:
  int fd_ = -1;
};

// Who holds the lock on a store, as the message for someone kept out: "a running game
// (process 1234)", "another store tool (process 1234)", or "another program".
std::string StoreHolder(const std::string& storePath);

}  // namespace sr
