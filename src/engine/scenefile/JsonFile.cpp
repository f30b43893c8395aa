#include "engine/scenefile/JsonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sr {

bool ReadWholeFile(const std::string& path, std::string& out, std::string& why,
                   const std::function<void(float)>& onFraction) {
  // O_NONBLOCK: a FIFO in a file's place would otherwise wait for a writer forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : S_ISFIFO(st.st_mode) ? "it is a FIFO, not a file" : "it is not a regular file";
    ::close(fd);
    return false;
  }
  out.resize(static_cast<size_t>(st.st_size));
  // In chunks, so a background load can report that the bytes are really arriving.
  constexpr size_t kChunk = 64 * 1024;
  size_t done = 0;
  bool failed = false;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, std::min(kChunk, out.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = true;
      break;
    }
    done += static_cast<size_t>(n);
    if (onFraction) onFraction(static_cast<float>(done) / static_cast<float>(out.size()));
  }
  ::close(fd);
  if (failed) why = "read error";
  return !failed;
}

bool ParseJsonText(std::string text, JsonDocument& doc, std::string& why) {
  size_t offset = 0;
  if (doc.Parse(std::move(text), why, offset)) return true;
  size_t line, column;
  // doc keeps the text even when parsing fails, so the offset can still be turned into a position.
  doc.LineAndColumn(offset, line, column);
  why = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why;
  return false;
}

bool ReadJsonFile(const std::string& path, JsonDocument& doc, std::string& error) {
  std::string text, why;
  if (ReadWholeFile(path, text, why) && ParseJsonText(std::move(text), doc, why)) return true;
  error = path + ": " + why;
  return false;
}

}  // namespace sr
