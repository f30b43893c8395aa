#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/store/StoreTable.h"
#include "platform/Log.h"

namespace sr {
namespace fs = std::filesystem;

namespace {

// WITHOUT ROWID: the key is the only way rows are ever reached.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)),"
    " ival INTEGER CHECK (ival BETWEEN -2147483648 AND 2147483647),"
    " fval REAL,"
    " sval TEXT"
    ") STRICT, WITHOUT ROWID";

struct Column {
  const char* name;
  const char* type;
  int pk;
};
constexpr std::array<Column, 5> kColumns{{
    {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"ival", "INTEGER", 0}, {"fval", "REAL", 0}, {"sval", "TEXT", 0}}};

bool IsMemoryPath(const std::string& path) { return path == ":memory:"; }

// Owns a statement for the length of one query.
class Query {
 public:
  Query(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  int prepareCode() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string Text(sqlite3_stmt* stmt, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

bool ColumnsMatch(sqlite3* db) {
  Query q(db, "SELECT name, type, pk FROM pragma_table_info('progress') ORDER BY cid");
  if (q.prepareCode() != SQLITE_OK) return false;
  size_t n = 0;
  while (sqlite3_step(q.get()) == SQLITE_ROW) {
    if (n >= kColumns.size()) return false;
    const Column& want = kColumns[n++];
    if (Text(q.get(), 0) != want.name || Text(q.get(), 1) != want.type || sqlite3_column_int(q.get(), 2) != want.pk)
      return false;
  }
  return n == kColumns.size();
}

bool RowValue(sqlite3_stmt* stmt, StoredValue& out) {
  switch (sqlite3_column_int(stmt, 1)) {
    case 1: {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v < INT32_MIN || v > INT32_MAX) return false;
      out = StoredValue::OfInt(static_cast<int32_t>(v));
      return true;
    }
    case 2: out = StoredValue::OfFloat(static_cast<float>(sqlite3_column_double(stmt, 3))); return true;
    case 3: out = StoredValue::OfString(Text(stmt, 4)); return true;
    default: return false;
  }
}

void BindValue(sqlite3_stmt* stmt, std::string_view key, const StoredValue& v) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, static_cast<int>(v.kind));
  if (v.kind == ValueKind::Int) sqlite3_bind_int(stmt, 3, v.i); else sqlite3_bind_null(stmt, 3);
  if (v.kind == ValueKind::Float) sqlite3_bind_double(stmt, 4, v.f); else sqlite3_bind_null(stmt, 4);
  if (v.kind == ValueKind::String)
    sqlite3_bind_text(stmt, 5, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
  else
    sqlite3_bind_null(stmt, 5);
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A file that does not even start like a database is judged before SQLite opens it, so that
// nothing of it or of its companions is touched before it is moved aside.
bool StartsLikeADatabase(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;  // missing or unreadable: opening will tell which
  char head[sizeof kMagic] = {};
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n == 0 || (n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

std::string FreeAsideName(const std::string& path) {
  std::string base = path + ".corrupt-" + UtcStamp();
  std::string name = base;
  for (int n = 2; Exists(name) || Exists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::string MoveStoreAside(const std::string& path, std::string& why) {
  const std::string target = FreeAsideName(path);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    why = "cannot rename " + path + " to " + target + ": " + ec.message();
    return {};
  }
  // A -wal left beside a fresh store would be replayed into it, so the companions move too,
  // or nothing does.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (!ec) continue;
    why = "cannot rename " + path + suffix + ": " + ec.message();
    std::error_code back;
    if (Exists(target + "-wal") && !Exists(path + "-wal")) fs::rename(target + "-wal", path + "-wal", back);
    fs::rename(target, path, back);
    return {};
  }
  return target;
}

StoreDatabase::~StoreDatabase() { Close(); }

void StoreDatabase::Close() {
  for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &wipe_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

StoreDatabase::Check StoreDatabase::Classify(int rc, std::string& why) const {
  why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Check::Damaged : Check::Unusable;
}

int StoreDatabase::Exec(const char* sql) {
  ++steps_;
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

StoreDatabase::Check StoreDatabase::Connect(const std::string& path, std::string& why) {
  if (!IsMemoryPath(path)) {
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
      why = "cannot create folder " + dir.string() + ": " + ec.message();
      return Check::Unusable;
    }
  }
  if (!IsMemoryPath(path) && !StartsLikeADatabase(path)) {
    why = "not a database file";
    return Check::Damaged;
  }
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Classify(rc, why);
  sqlite3_extended_result_codes(db_, 1);
  // SQLite quietly falls back to read-only; every later flush would then fail.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return Check::Unusable;
  }
  // Opening may meet another process in the middle of a write; a frame's flush should not.
  sqlite3_busy_timeout(db_, 250);
  return Check::Good;
}

StoreDatabase::Check StoreDatabase::QuickCheck(std::string& why) {
  Query q(db_, "PRAGMA quick_check");
  if (q.prepareCode() != SQLITE_OK) return Classify(q.prepareCode(), why);
  int rc = sqlite3_step(q.get());
  ++steps_;
  if (rc != SQLITE_ROW) return Classify(rc, why);
  std::string verdict = Text(q.get(), 0);
  if (verdict == "ok" && sqlite3_step(q.get()) == SQLITE_DONE) return Check::Good;
  why = "integrity check failed: " + verdict;
  return Check::Damaged;
}

StoreDatabase::Check StoreDatabase::CheckSchema(std::string& why) {
  Query count(db_, "SELECT count(*) FROM sqlite_schema");
  if (count.prepareCode() != SQLITE_OK) return Classify(count.prepareCode(), why);
  int rc = sqlite3_step(count.get());
  if (rc != SQLITE_ROW) return Classify(rc, why);
  if (sqlite3_column_int(count.get(), 0) == 0) return Check::Empty;

  Query table(db_, "SELECT \"strict\", wr FROM pragma_table_list('progress') WHERE schema = 'main' AND type = 'table'");
  if (table.prepareCode() != SQLITE_OK) return Classify(table.prepareCode(), why);
  bool found = sqlite3_step(table.get()) == SQLITE_ROW;
  if (!found || sqlite3_column_int(table.get(), 0) != 1 || sqlite3_column_int(table.get(), 1) != 1 ||
      !ColumnsMatch(db_)) {
    why = found ? "its progress table has the wrong layout" : "it has no progress table";
    return Check::Damaged;
  }
  return Check::Good;
}

StoreDatabase::Check StoreDatabase::LoadRows(StoreTable& table, std::string& why) {
  Query q(db_, "SELECT key, kind, ival, fval, sval FROM progress");
  if (q.prepareCode() != SQLITE_OK) return Classify(q.prepareCode(), why);
  int rc;
  while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
    StoredValue value;
    std::string key = Text(q.get(), 0);
    if (RowValue(q.get(), value))
      table.Load(std::move(key), std::move(value));
    else  // left in the file untouched until the game writes that key
      Log::Write("progress store: skipped unreadable row \"" + key + "\" in " + path_);
  }
  ++steps_;
  return rc == SQLITE_DONE ? Check::Good : Classify(rc, why);
}

StoreDatabase::Check StoreDatabase::Prepare(std::string& why) {
  // journal_mode answers "memory" for :memory:, which is as good as it gets there.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateTable}) {
    int rc = Exec(sql);
    if (rc != SQLITE_OK) return Classify(rc, why);
  }
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, "INSERT OR REPLACE INTO progress (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)"},
      {&wipe_, "DELETE FROM progress"},
  };
  for (const auto& [stmt, sql] : statements) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, why);
  }
  sqlite3_busy_timeout(db_, busyWaitMs_);
  return Check::Good;
}

void StoreDatabase::SetBusyWait(int milliseconds) {
  busyWaitMs_ = milliseconds;
  if (db_ && begin_) sqlite3_busy_timeout(db_, milliseconds);
}

StoreDatabase::Check StoreDatabase::OpenAndLoad(const std::string& path, StoreTable& table, std::string& why) {
  Close();
  table.Clear();
  path_ = path;
  Check c = Connect(path, why);
  if (c == Check::Good) c = QuickCheck(why);
  if (c == Check::Good) c = CheckSchema(why);
  if (c == Check::Good) c = LoadRows(table, why);
  if (c == Check::Good || c == Check::Empty) c = Prepare(why);
  if (c != Check::Good) {
    Close();
    table.Clear();
  }
  return c;
}

StoreOpenResult StoreDatabase::Open(const std::string& path, StoreTable& table, std::string& report) {
  std::string why;
  Check c = OpenAndLoad(path, table, why);
  if (c == Check::Good) {
    report.clear();
    return StoreOpenResult::Opened;
  }
  StoreOpenResult result = StoreOpenResult::Failed;
  if (c == Check::Damaged) {
    std::string moveWhy;
    std::string aside = MoveStoreAside(path, moveWhy);
    if (aside.empty()) {
      report = "progress store: " + path + " is not a valid progress store (" + why + ") and could not be moved aside (" + moveWhy +
               "); the file was left as it is and progress is kept in memory only this session";
    } else if (OpenAndLoad(path, table, moveWhy) == Check::Good) {
      report = "progress store: " + path + " is not a valid progress store (" + why + "); moved it aside to " + aside +
               " and started a fresh store";
      result = StoreOpenResult::Recreated;
    } else {
      report = "progress store: " + path + " is not a valid progress store (" + why + "); moved it aside to " + aside +
               " but cannot start a fresh store (" + moveWhy + "); progress is kept in memory only this session";
    }
  } else {
    report = "progress store: cannot open " + path + " (" + why +
             "); the file was not touched and progress is kept in memory only this session";
  }
  Log::Write(report);
  return result;
}

bool StoreDatabase::Step(sqlite3_stmt* stmt, std::string& why) {
  ++steps_;
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  why = sqlite3_errmsg(db_);
  return false;
}

void StoreDatabase::Abort() {
  std::string ignored;
  if (!sqlite3_get_autocommit(db_)) Step(rollback_, ignored);
}

bool StoreDatabase::WriteChanges(StoreTable& table, std::string& error) {
  if (!table.dirty()) return true;
  if (!db_) {
    error = "no store file is open";
    return false;
  }
  if (!Step(begin_, error)) return false;
  bool ok = !table.wipePending() || Step(wipe_, error);
  table.ForEachChanged([&](std::string_view key, const StoredValue& value) {
    if (!ok) return;
    BindValue(upsert_, key, value);
    ok = Step(upsert_, error);
  });
  sqlite3_clear_bindings(upsert_);
  if (ok) ok = Step(commit_, error);
  if (!ok) {
    Abort();
    return false;
  }
  table.MarkClean();
  return true;
}

}  // namespace sr
