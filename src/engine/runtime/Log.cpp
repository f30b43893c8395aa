/*
 * Hands a log line, without a newline, to the installed sink and its user pointer, or else writes
 * it to stderr.
 */
#include "platform/Log.h"

#include <cstdio>
#include <string>

namespace sr {

namespace {
Log::Sink g_sink = nullptr;
void* g_sinkUser = nullptr;
}  // namespace

void Log::Write(std::string_view line) {
  if (g_sink) {
    g_sink(line, g_sinkUser);
    return;
  }
  std::string out(line);
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
}

void Log::SetSink(Sink sink, void* user) {
  g_sink = sink;
  g_sinkUser = user;
}

}  // namespace sr
