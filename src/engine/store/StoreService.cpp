#include "engine/store/StoreService.h"

#include <cstdlib>

#include "platform/Log.h"

namespace sr {

StoreService::~StoreService() {
  Flush();
  Uninstall();
}

void StoreService::Uninstall() {
  if (StoreTable::IsInstalled(&table_)) StoreTable::Install(nullptr);
}

bool StoreService::Open(const std::string& path, std::string& report) {
  writeFailing_ = false;
  return db_.Open(path, table_, report) != StoreOpenResult::Failed;
}

bool StoreService::Flush() {
  if (!table_.dirty()) return true;
  if (!db_.isOpen()) {
    table_.MarkClean();  // in-memory only: nothing to write to
    return true;
  }
  std::string error;
  if (db_.WriteChanges(table_, error)) {
    if (writeFailing_) Log::Write("progress store: writing to " + db_.path() + " works again");
    writeFailing_ = false;
    return true;
  }
  if (!writeFailing_)
    Log::Write("progress store: cannot write to " + db_.path() + " (" + error +
               "); the changes are kept in memory and written when it works again");
  writeFailing_ = true;
  return false;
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
