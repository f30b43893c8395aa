#pragma once
// One game per store: a running game holds "<store>.lock" exclusively for as long as it runs.
// The kernel drops the lock when the process ends, however it ends, so a killed game never
// leaves its store locked.
#include <string>

namespace sr {

class StoreLock {
 public:
  enum class State { Held, InUse, Unavailable };

  StoreLock() = default;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock() { Release(); }

  // InUse: another process holds it. Unavailable: no lock file can be made or opened (a
  // read-only folder), so nothing can be written there either; why says which.
  State Acquire(const std::string& storePath, std::string& why);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace sr
