#include "engine/store/StoreSnapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace sr {
namespace {

constexpr const char* kSuffix[3] = {"", "-wal", "-shm"};
constexpr size_t kWalHeader = 32, kFrameHeader = 24, kShmHeader = 48;

uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

// The -wal's running checksum: pairs of 32-bit words in the byte order its magic names.
struct WalSum {
  uint32_t s0 = 0, s1 = 0;
  void Add(const unsigned char* p, size_t n, bool bigEndian) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
      s0 += (bigEndian ? Be32(p + i) : Le32(p + i)) + s1;
      s1 += (bigEndian ? Be32(p + i + 4) : Le32(p + i + 4)) + s0;
    }
  }
  bool Matches(const unsigned char* stored) const { return s0 == Be32(stored) && s1 == Be32(stored + 4); }
};

bool ValidPageSize(uint32_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

// 0 when the file has no readable header.
uint32_t MainPageSize(const std::string& main) {
  if (main.size() < 100) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(main.data());
  uint32_t n = uint32_t(p[16]) << 8 | p[17];
  return n == 1 ? 65536 : n;
}

bool ReadWhole(const std::string& path, std::string& out, bool& found, std::string& why) {
  out.clear();
  found = false;
  // O_NONBLOCK: a FIFO in the store's place would otherwise wait for a writer forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno == ELOOP) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a link the player made
  if (fd < 0) {
    if (errno == ENOENT) return true;
    why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  found = true;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = path + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file");
    ::close(fd);
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = "cannot read " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

bool WriteNewFile(const std::string& path, const std::string& bytes, int mode, int& err) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    err = errno;
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  err = ok ? 0 : errno;
  ::close(fd);
  if (!ok) ::unlink(path.c_str());
  return ok;
}

void SyncFolderOf(const std::string& file) {
  std::string dir = std::filesystem::path(file).parent_path().string();
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

namespace {

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

bool StoreSnapshot::Read(const std::string& path, std::string& why) {
  std::string* parts[3] = {&main_, &wal_, &shm_};
  for (int i = 0; i < 3; ++i)
    if (!ReadWhole(path + kSuffix[i], *parts[i], found_[i], why)) return false;
  return true;
}

bool StoreSnapshot::BuildImage(std::vector<unsigned char>& image, std::string& why) const {
  image.assign(main_.begin(), main_.end());
  why.clear();
  const auto* w = reinterpret_cast<const unsigned char*>(wal_.data());
  const auto* h = reinterpret_cast<const unsigned char*>(shm_.data());
  const bool indexValid = shm_.size() >= 2 * kShmHeader && std::memcmp(h, h + kShmHeader, kShmHeader) == 0 &&
                          Le32(h) == 3007000 && h[12] == 1;
  // Every save the index lists (mxFrame) was copied back into the file (nBackfill, the first
  // word after the two headers): the -wal holds nothing the file lacks.
  const bool allCopied = indexValid && shm_.size() >= 2 * kShmHeader + 4 && Le32(h + 16) <= Le32(h + 2 * kShmHeader);
  uint32_t pageSize = 0;
  size_t frames = 0, committed = 0;
  bool bigEndian = false;
  if (wal_.empty()) {
    if (indexValid && !allCopied)
      why = found_[1] ? "its -wal is empty but its index lists saves" : "its -wal is missing but its index lists saves";
  } else if (wal_.size() < kWalHeader) {
    why = "its -wal is cut short";
  } else {
    const uint32_t magic = Be32(w);
    bigEndian = magic == 0x377f0683;
    pageSize = Be32(w + 8);
    WalSum sum;
    sum.Add(w, 24, bigEndian);
    if ((magic & ~1u) != 0x377f0682 || Be32(w + 4) != 3007000 || !ValidPageSize(pageSize) || !sum.Matches(w + 24))
      why = "its -wal has a damaged header";
    else if (uint32_t p = MainPageSize(main_); p != 0 && p != pageSize)
      why = "its -wal has another page size than the file";
  }
  // A game killed while it starts the log anew (its header is written first, and only once
  // everything before was copied back) leaves a cut or half-written header over nothing lost.
  if (!why.empty() && !wal_.empty() && allCopied) {
    why.clear();
    pageSize = 0;
  }
  if (pageSize != 0 && why.empty()) {
    const size_t frameSize = kFrameHeader + pageSize;
    frames = (wal_.size() - kWalHeader) / frameSize;
    // Frames of this generation of the log carry the header's salts and a checksum chained
    // to the frame before. SQLite writes a frame's header and its page apart, so a game killed
    // in the middle of a save leaves a tail after its last commit that fails these checks;
    // SQLite passes over it, and so do we: that save never finished. A frame failing before a
    // later good commit is damage, since SQLite would stop at it and lose that commit.
    std::string firstBad;
    for (size_t k = 0; k < frames && why.empty(); ++k) {
      const unsigned char* f = w + kWalHeader + k * frameSize;
      const unsigned char* prev = k == 0 ? w + 24 : f - frameSize + 16;
      WalSum s{Be32(prev), Be32(prev + 4)};
      s.Add(f, 8, bigEndian);
      s.Add(f + kFrameHeader, pageSize, bigEndian);
      const bool ours = std::memcmp(f + 8, w + 16, 8) == 0 && Be32(f) != 0;
      if (!ours || !s.Matches(f + 16)) {
        if (firstBad.empty())
          firstBad = "frame " + std::to_string(k + 1) + " of its -wal " + (ours ? "fails its checksum" : "is damaged");
      } else if (Be32(f + 4) != 0) {
        if (firstBad.empty()) committed = k + 1;
        else why = firstBad;
      }
    }
    // The index beside the log says how far the last commit reached; a log shorter than
    // that has lost saves.
    const bool indexed = indexValid && std::memcmp(h + 32, w + 16, 8) == 0;
    if (why.empty() && indexed && Le32(h + 16) > committed) why = "its -wal holds fewer saves than its index lists";
    for (size_t k = 0; k < committed; ++k) {
      const unsigned char* f = w + kWalHeader + k * frameSize;
      const size_t at = size_t(Be32(f) - 1) * pageSize;
      if (image.size() < at + pageSize) image.resize(at + pageSize);
      std::memcpy(image.data() + at, f + kFrameHeader, pageSize);
      if (uint32_t pages = Be32(f + 4)) image.resize(size_t(pages) * pageSize);
    }
  }
  // The image is read in memory, where there is no log: mark it as a plain rollback file.
  if (image.size() >= 100 && image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;
  return why.empty();
}

std::string StoreSnapshot::KeepAside(const std::string& path, std::string& why) const {
  const std::string* parts[3] = {&main_, &wal_, &shm_};
  const std::string base = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(::getpid());
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    int made = 0, err = 0;
    for (; made < 3; ++made) {
      if (!found_[made] && made != 0) continue;
      if (!WriteNewFile(name + kSuffix[made], *parts[made], 0600, err)) break;
    }
    if (made == 3) {
      SyncFolderOf(path);
      return name;
    }
    for (int i = 0; i < made; ++i)
      if (found_[i] || i == 0) ::unlink((name + kSuffix[i]).c_str());
    if (err != EEXIST) {
      why = "cannot write " + name + kSuffix[made] + ": " + std::strerror(err);
      return {};
    }
  }
  why = "no free name beside " + path;
  return {};
}

}  // namespace sr
