/*
 * Guards a store with an exclusive flock on a file beside it. Acquire drops any earlier lock, then
 * tries without waiting and keeps the descriptor in fd_, because the lock lasts only while that
 * stays open.
 */
#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sr {

StoreLock::State StoreLock::Acquire(const std::string& storePath, std::string& why) {
  Release();
  const std::string path = storePath + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // flock works on a read-only file too
  if (fd < 0) {
    why = "cannot make " + path + ": " + std::strerror(errno);
    return State::Unavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      why = storePath + " is in use by another running game";
      return State::InUse;
    }
    why = "cannot lock " + path + ": " + std::strerror(err);
    return State::Unavailable;
  }
  fd_ = fd;
  return State::Held;
}

// Does nothing when no lock is held, so Acquire and the destructor call it unconditionally.
void StoreLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the flock
  fd_ = -1;
}

}  // namespace sr
