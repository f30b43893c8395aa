// Runs the real game binary for the end-to-end tests: its output (stdout and stderr) and exit code.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace sr::testkit {

inline std::string RunGame(const std::string& args, int* code = nullptr) {
  std::string out;
  FILE* p = popen((std::string(STAGERUSH_BINARY) + " " + args + " 2>&1").c_str(), "r");
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int status = pclose(p);
  if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace sr::testkit
