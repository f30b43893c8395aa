#include "engine/store/StoreService.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/store/StoreSync.h"
#include "platform/Log.h"

namespace sr {

StoreService::~StoreService() {
  TryWrite();
  Uninstall();
}

void StoreService::Uninstall() {
  if (StoreTable::IsInstalled(&table_)) StoreTable::Install(nullptr);
}

bool StoreService::Open(const std::string& path, std::string& report, StoreAccess access) {
  db_.Close();
  lock_.Release();
  inUse_ = notAFile_ = canReopen_ = failing_ = false;
  inUseBy_.clear();
  reason_.clear();
  pause_ = 0;
  report.clear();
  if (path.empty()) {
    table_.Clear();
    report = "progress store: no file named";
    return false;
  }
  StoreOpening o;
  if (path == ":memory:") {
    o = db_.Open(path, table_, access);
  } else {
    std::error_code ec;
    if (access == StoreAccess::Write && std::filesystem::path(path).has_parent_path())
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string why;
    const bool writing = access == StoreAccess::Write;
    switch (lock_.Acquire(path, writing, writing ? lockWaitMs_ : 0, why)) {
      case StoreLock::State::Held: o = db_.Open(path, table_, access, &lock_); break;
      case StoreLock::State::Absent: o = db_.Open(path, table_, access); break;
      case StoreLock::State::InUse:
        if (!writing) {
          o = db_.OpenShared(path, table_);
          break;
        }
        table_.Clear();
        inUse_ = true;
        inUseBy_ = why;
        report = "progress store: " + why + "; nothing was changed";
        return false;
      case StoreLock::State::NotAFile:
        table_.Clear();
        notAFile_ = true;
        report = "progress store: " + why + "; it was left as it is and no progress is loaded";
        Log::Write(report);
        Failed("no store file can be opened at " + path);
        return false;
      case StoreLock::State::Unavailable:
        // Without its lock the store is only read: a second game could not be kept out.
        o = db_.Open(path, table_, StoreAccess::Read);
        o.notSaved = why;
        o.retryable = false;
        if (writing && o.report.empty()) {
          o.report = "progress store: " + why + "; its progress is loaded but nothing is saved to it";
          Log::Write(o.report);
        }
        break;
    }
  }
  report = o.report;
  if (!o.writable && access == StoreAccess::Write) {
    canReopen_ = o.loaded && o.retryable;
    Failed(o.notSaved);
  }
  return o.loaded;
}

void StoreService::Failed(const std::string& why) {
  if (!failing_ && db_.writable())
    Log::Write("progress store: cannot write to " + db_.path() + " (" + why +
               "); progress is not being saved, and the changes are kept in memory and tried again");
  failing_ = true;
  reason_ = why;
  // From 0 the pauses run 0.25, 0.5, 1, 2, 4 and then 8 s; success sets pause_ back to 0.
  pause_ = std::clamp(pause_ * 2, 0.25, 8.0);
  nextTry_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pause_));
}

bool StoreService::TryWrite() {
  if (!pending() && !failing_) return true;
  if (!db_.writable()) {
    if (!canReopen_) return !pending();
    std::string why;
    if (!db_.OpenForWriting(table_, why)) {
      Failed(why);
      return false;
    }
  }
  std::string error;
  const bool changes = pending();
  if (!db_.WriteChanges(table_, error)) {
    Failed(error);
    return false;
  }
  if (changes) StoreSync::Committed();
  if (failing_) Log::Write("progress store: writing to " + db_.path() + " works again");
  failing_ = false;
  reason_.clear();
  pause_ = 0;
  return true;
}

bool StoreService::Flush() {
  if (failing_ && Clock::now() < nextTry_) return false;
  return TryWrite();
}

// For 2 s, and if the tries themselves take no time, they fall at 0, 50, 150, 350, 750 and 1550
// ms; the next wait of 1000 ms would pass the deadline, so it gives up there. The deadline is
// checked only between tries, so one that waits for a database lock can overrun it.
bool StoreService::FlushBeforeExit(double seconds) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  auto wait = std::chrono::milliseconds(50);
  for (;;) {
    if (TryWrite()) return true;
    if (!db_.writable() && !canReopen_) return false;
    if (Clock::now() + wait > deadline) return false;
    std::this_thread::sleep_for(wait);
    wait = std::min(wait * 2, std::chrono::milliseconds(1000));
  }
}

std::vector<std::string> StoreService::UnsavedKeys() const {
  std::vector<std::string> keys;
  if (db_.rewritePending()) {
    for (const auto& [key, value] : table_.Sorted()) keys.emplace_back(key);
  } else {
    table_.ForEachChanged([&](std::string_view key, const StoredValue&) { keys.emplace_back(key); });
    std::sort(keys.begin(), keys.end());
  }
  // Added after the sort so that it heads the list.
  if (table_.wipePending()) keys.insert(keys.begin(), "(the wipe of every key)");
  return keys;
}

std::string StoreService::notice() const {
  if (failing_) return "Progress is not being saved: " + reason_;
  if (!StoreSync::failure().empty()) return "Progress is not being saved: " + StoreSync::failure();
  return {};
}

std::string DefaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative XDG paths are to be ignored, as the base directory rules say.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/stagerush/progress.db";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/stagerush/progress.db";
  return "stagerush/progress.db";
}

}  // namespace sr
