/*
 * Reads a file into memory, parses it as JSON and builds the error text on the way out. Each step
 * writes its reason to why only on failure, and ReadJsonFile chains them and puts the path in
 * front.
 */
#include "engine/scenefile/JsonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sr {

bool ReadWholeFile(const std::string& path, std::string& out, std::string& why,
                   const std::function<void(float)>& onFraction) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  // For an empty file out is empty, the loop does not run and onFraction is not called.
  out.resize(size > 0 ? static_cast<size_t>(size) : 0);
  // In chunks, so a background load can report that the bytes are really arriving.
  constexpr size_t kChunk = 64 * 1024;
  size_t done = 0;
  while (done < out.size()) {
    size_t n = std::fread(out.data() + done, 1, std::min(kChunk, out.size() - done), f);
    if (n == 0) break;
    done += n;
    if (onFraction) onFraction(static_cast<float>(done) / static_cast<float>(out.size()));
  }
  // A file that got shorter since it was measured counts as a failure. ferror has to be asked
  // before fclose.
  bool failed = std::ferror(f) != 0 || done != out.size();
  std::fclose(f);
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
