#include "engine/store/GhostDatabase.h"

#include <sqlite3.h>

#include "engine/store/StoreSchema.h"
#include "engine/store/StoreSync.h"
#include "platform/GhostStore.h"
#include "platform/Log.h"

namespace sr {

namespace {
GhostDatabase*& Installed() {
  static GhostDatabase* db = nullptr;
  return db;
}
GhostDatabase& Fallback() {
  static GhostDatabase memoryOnly;
  return memoryOnly;
}
GhostDatabase& Current() { return Installed() ? *Installed() : Fallback(); }

std::string CreateIfMissing() {
  return std::string("CREATE TABLE IF NOT EXISTS") + (schema::kGhosts + std::string_view("CREATE TABLE").size());
}
}  // namespace

bool GhostStore::Load(std::string_view key, uint64_t layout, std::vector<uint8_t>& data) {
  return Current().Load(std::string(key), layout, data);
}
void GhostStore::Save(std::string_view key, uint64_t layout, std::vector<uint8_t> data) {
  Current().Save(std::string(key), layout, std::move(data));
}

GhostDatabase::~GhostDatabase() { Close(); }

void GhostDatabase::Install() { Installed() = this; }

uint64_t GhostDatabase::Checksum(const std::string& key, uint64_t layout, const std::vector<uint8_t>& data) {
  // FNV-1a over key, layout and bytes: catches the flipped bits SQLite itself can't see.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  for (char c : key) mix(static_cast<uint8_t>(c));
  // The zero byte keeps the key's text apart from the layout bytes. The layout then goes in low
  // byte first on every machine: 0x0102 feeds 02, 01 and six zeros.
  mix(0);
  for (int i = 0; i < 8; ++i) mix(static_cast<uint8_t>(layout >> (8 * i)));
  for (uint8_t b : data) mix(b);
  return h;
}

bool GhostDatabase::Open(const std::string& path) {
  Close();
  if (path.empty() || path == ":memory:") return true;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    Log::Write(std::string("ghosts are kept for this run only: ") + (db_ ? sqlite3_errmsg(db_) : "no store"));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  // The file is outside input: no schema code of its own runs.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_busy_timeout(db_, 200);
  char* err = nullptr;
  if (sqlite3_exec(db_, CreateIfMissing().c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Write(std::string("ghosts are kept for this run only: ") + (err ? err : "cannot create the table"));
    sqlite3_free(err);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  stopping_ = false;
#if !defined(__EMSCRIPTEN__)  // one thread there: each save is written as it comes
  worker_ = std::thread([this] { Worker(); });
#endif
  return true;
}

// The worker leaves its loop only with an empty queue, so joining it finishes the queued saves,
// and it must be gone before db_ closes. With nothing open this does no harm, so Open and the
// destructor both call it.
void GhostDatabase::Close() {
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }
  if (Installed() == this) Installed() = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void GhostDatabase::Drop(const std::string& key, const std::string& why) {
  Log::Write("ghost '" + key + "' dropped: " + why);
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM ghosts WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
}

bool GhostDatabase::Load(const std::string& key, uint64_t layout, std::vector<uint8_t>& data) {
  data.clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = memory_.find(key); it != memory_.end()) {
      // What memory_ holds is this run's latest save for the key, so a mismatch here ends the
      // search without asking the table.
      if (it->second.layout != layout) return false;
      data = it->second.data;
      return true;
    }
  }
  if (!db_) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT layout, data, checksum FROM ghosts WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = false;
  std::string why;
  if (sqlite3_step(st) == SQLITE_ROW) {
    // SQLite integers are signed, so Write stores layout and checksum by bit pattern and the casts
    // here undo it: a layout with all 64 bits set is stored as -1.
    uint64_t rowLayout = static_cast<uint64_t>(sqlite3_column_int64(st, 0));
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(st, 1));
    int n = sqlite3_column_bytes(st, 1);
    uint64_t sum = static_cast<uint64_t>(sqlite3_column_int64(st, 2));
    std::vector<uint8_t> row(bytes, bytes + (bytes ? n : 0));
    if (Checksum(key, rowLayout, row) != sum) why = "its checksum does not match";
    else if (rowLayout != layout) why = "the stage's layout changed";
    else {
      data = std::move(row);
      found = true;
    }
  }
  sqlite3_finalize(st);
  if (!why.empty()) Drop(key, why);
  return found;
}

void GhostDatabase::Save(const std::string& key, uint64_t layout, std::vector<uint8_t> data) {
  std::lock_guard<std::mutex> lock(mutex_);
  memory_[key] = {layout, data};
  if (!db_) return;
  queue_.push_back({key, {layout, std::move(data)}});
  if (!worker_.joinable()) {
    std::vector<Job> jobs;
    jobs.swap(queue_);
    WriteAll(jobs);
  }
  wake_.notify_all();
}

void GhostDatabase::WriteAll(const std::vector<Job>& jobs) {
  for (const Job& j : jobs)
    if (!Write(j)) Log::Write("ghost '" + j.key + "' not saved: " + sqlite3_errmsg(db_));
  if (!jobs.empty()) StoreSync::Committed();
}

bool GhostDatabase::Write(const Job& job) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO ghosts (key, layout, data, checksum) VALUES (?1, ?2, ?3, ?4)",
                         -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(st, 1, job.key.data(), static_cast<int>(job.key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(job.row.layout));
  sqlite3_bind_blob(st, 3, job.row.data.data(), static_cast<int>(job.row.data.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 4, static_cast<sqlite3_int64>(Checksum(job.key, job.row.layout, job.row.data)));
  bool ok = sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  return ok;
}

void GhostDatabase::Worker() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty() && stopping_) break;
    std::vector<Job> jobs;
    jobs.swap(queue_);
    busy_ = true;
    lock.unlock();
    WriteAll(jobs);
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

void GhostDatabase::WaitForSaves() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

}  // namespace sr
