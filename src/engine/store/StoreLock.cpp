#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace sr {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// O_NONBLOCK: opening a FIFO for reading would wait for a writer that never comes.
int OpenStore(const std::string& path, bool create) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0), 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EISDIR || errno == EPERM))
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // flock works on a read-only file too
  return fd;
}

}  // namespace

StoreLock::State StoreLock::Acquire(const std::string& storePath, bool create, int waitMs, std::string& why) {
  Release();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int fd = OpenStore(storePath, create);
    if (fd < 0) {
      const int err = errno;
      if (err == ENOENT && !create) return State::Absent;
      struct stat st {};
      if (::stat(storePath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = storePath + " is " + KindOf(st.st_mode) + ", not a store file";
        return State::NotAFile;
      }
      why = "cannot make " + storePath + ": " + std::strerror(err);
      return State::Unavailable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      why = storePath + " is " + KindOf(st.st_mode) + ", not a store file";
      ::close(fd);
      return State::NotAFile;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
      const int err = errno;
      ::close(fd);
      if (err != EWOULDBLOCK) {
        why = "cannot lock " + storePath + ": " + std::strerror(err);
        return State::Unavailable;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        why = storePath + " is in use by " + StoreHolder(storePath);
        return State::InUse;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    // Another process may have put a fresh copy in its place meanwhile; that one is the store.
    struct stat now {};
    if (::stat(storePath.c_str(), &now) == 0 && SameFile(now, st)) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      fd_ = fd;
      return State::Held;
    }
    ::close(fd);
  }
}

bool StoreLock::ReplaceWith(const std::string& fresh, const std::string& storePath, std::string& why) {
  int fd = ::open(fresh.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = "cannot lock " + fresh + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (::rename(fresh.c_str(), storePath.c_str()) != 0) {
    why = "cannot rename " + fresh + " to " + storePath + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  Release();
  fd_ = fd;
  return true;
}

// Does nothing when no lock is held, so Acquire and the destructor call it unconditionally.
void StoreLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the flock
  fd_ = -1;
}

std::string StoreHolder(const std::string& storePath) {
  struct stat st {};
  if (::stat(storePath.c_str(), &st) != 0) return "another program";
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  // Lines read "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream in(line);
    std::string n, type, advisory, mode, pid, file;
    if (!(in >> n >> type) || type != "FLOCK" || !(in >> advisory >> mode >> pid >> file) || file != id) continue;
    std::ifstream cmd("/proc/" + pid + "/cmdline", std::ios::binary);
    std::string program, verb;
    std::getline(cmd, program, '\0');
    std::getline(cmd, verb, '\0');
    return (verb == "store" ? "another store tool (process " : "a running game (process ") + pid + ")";
  }
  return "another program";
}

}  // namespace sr
