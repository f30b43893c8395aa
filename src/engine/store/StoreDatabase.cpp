/*
 * Keeps the progress table in an SQLite file and decides at opening how much of that file can be
 * used. Open reads the files through a StoreSnapshot, inspects the page image in a database in
 * memory and loads the rows that pass into the StoreTable; only then does OpenForWriting connect
 * to the real file. rewrite_ carries the outcome forward: when set, the next write replaces the
 * whole table through Rewrite, otherwise WriteChanges sends just the changed keys. OpenShared
 * reads a live file and never writes.
 */
#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/store/StoreSnapshot.h"
#include "engine/store/StoreTable.h"
#include "platform/Log.h"

namespace sr {
namespace {

// WITHOUT ROWID: the key is the only way rows are ever reached. sum guards each row against
// the damage SQLite cannot see, since its pages carry no checksums.
constexpr const char* kCreateTable =
    "CREATE TABLE progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " ival INTEGER,"
    " fval REAL,"
    " sval TEXT,"
    " sum INTEGER NOT NULL"
    ") STRICT, WITHOUT ROWID";
// BindRow fills these parameters by number, so the order here and there must change together.
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO progress (key, kind, ival, fval, sval, sum) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

// The expected columns in table order. TableLayout takes the first five alone as the legacy
// layout, so sum has to stay last.
constexpr const char* kColumns[] = {"key", "kind", "ival", "fval", "sval", "sum"};
constexpr const char* kTypes[] = {"TEXT", "INTEGER", "INTEGER", "REAL", "TEXT", "INTEGER"};

bool IsMemoryPath(const std::string& path) { return path == ":memory:"; }

// Owns a statement for the length of one query.
class Query {
 public:
  // A failed prepare is kept in rc_ and handed back by Step, so callers that look for SQLITE_ROW
  // treat it like any other failed query.
  Query(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  bool ok() const { return rc_ == SQLITE_OK; }
  int Step() { return ok() ? sqlite3_step(stmt_) : rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// NULL becomes an empty string. The length is asked for after the text, so it counts the UTF-8
// bytes and keeps any zero bytes inside.
std::string Text(sqlite3_stmt* stmt, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

// FNV-1a over the row's key, kind and value, each length-prefixed so no two rows read alike.
uint64_t RowSum(std::string_view key, const StoredValue& v) {
  uint64_t h = 1469598103934665603ull;
  auto bytes = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  auto text = [&](std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    bytes(&n, sizeof n);
    bytes(s.data(), s.size());
  };
  text(key);
  const uint8_t kind = static_cast<uint8_t>(v.kind);
  bytes(&kind, 1);
  // Numbers go in as they lie in memory, so a change to the width of i or f would make the sums of
  // rows already stored fail.
  if (v.kind == ValueKind::Int) bytes(&v.i, sizeof v.i);
  if (v.kind == ValueKind::Float) bytes(&v.f, sizeof v.f);
  if (v.kind == ValueKind::String) text(v.s);
  return h;
}

// Turns the row's kind and its matching column into a value, or returns false without touching
// out. The numbers 1, 2 and 3 must agree with the ValueKind numbers that BindRow writes.
bool RowValue(sqlite3_stmt* stmt, StoredValue& out) {
  switch (sqlite3_column_int(stmt, 1)) {
    case 1: {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      // The column is 64 bits wide but the value 32: 2147483647 passes and 2147483648 is refused
      // instead of wrapping to a negative number.
      if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) return false;
      out = StoredValue::OfInt(static_cast<int32_t>(v));
      return true;
    }
    case 2: {
      double d = sqlite3_column_double(stmt, 3);
      // A finite double beyond float's range, such as 1e39, is refused because it has no float
      // value; a stored infinity passes.
      if (sqlite3_column_type(stmt, 3) != SQLITE_FLOAT || (std::isfinite(d) && std::fabs(d) > FLT_MAX)) return false;
      out = StoredValue::OfFloat(static_cast<float>(d));
      return true;
    }
    case 3:
      if (sqlite3_column_type(stmt, 4) != SQLITE_TEXT) return false;
      out = StoredValue::OfString(Text(stmt, 4));
      return true;
    default: return false;
  }
}

void BindRow(sqlite3_stmt* stmt, std::string_view key, const StoredValue& v) {
  // SQLITE_STATIC makes SQLite keep the pointer and not a copy, so key and value must stay alive
  // and unchanged until the statement has been stepped.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, static_cast<int>(v.kind));
  // The statement is reused from row to row, so unused columns are bound to null; otherwise they
  // would keep the previous row's value.
  if (v.kind == ValueKind::Int) sqlite3_bind_int(stmt, 3, v.i); else sqlite3_bind_null(stmt, 3);
  if (v.kind == ValueKind::Float) sqlite3_bind_double(stmt, 4, v.f); else sqlite3_bind_null(stmt, 4);
  if (v.kind == ValueKind::String)
    sqlite3_bind_text(stmt, 5, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
  else
    sqlite3_bind_null(stmt, 5);
  sqlite3_bind_int64(stmt, 6, static_cast<sqlite3_int64>(RowSum(key, v)));
}

// None means there is no progress table, Other that there is one whose options or columns match
// neither known layout.
enum class Layout { None, Current, Legacy, Other };

// Legacy: the layout before rows had checksums, the same columns without sum.
Layout TableLayout(sqlite3* db) {
  Query table(db, "SELECT \"strict\", wr, type FROM pragma_table_list('progress') WHERE schema = 'main'");
  if (table.Step() != SQLITE_ROW) return Layout::None;
  if (sqlite3_column_int(table.get(), 0) != 1 || sqlite3_column_int(table.get(), 1) != 1 ||
      Text(table.get(), 2) != "table")
    return Layout::Other;
  Query cols(db, "SELECT name, type, pk FROM pragma_table_info('progress') ORDER BY cid");
  size_t n = 0;
  while (cols.Step() == SQLITE_ROW) {
    // The check on n comes first and keeps the array index in range when there is a seventh
    // column. pk is 1 for the key column and 0 for the rest.
    if (n >= 6 || Text(cols.get(), 0) != kColumns[n] || Text(cols.get(), 1) != kTypes[n] ||
        sqlite3_column_int(cols.get(), 2) != (n == 0 ? 1 : 0))
      return Layout::Other;
    ++n;
  }
  return n == 6 ? Layout::Current : n == 5 ? Layout::Legacy : Layout::Other;
}

// Blank has nothing stored yet, Legacy needs its table rewritten, and Newer is loaded but not
// written. Damaged comes with a reason in why, and the table may still hold the rows that passed.
struct Inspection {
  enum Verdict { Blank, Good, Legacy, Newer, Damaged } verdict = Good;
  int version = 0;
  std::string why;
  std::vector<std::string> badRows;
};

// Loads every row that passes its checks; the rest are named in badRows.
bool LoadRows(sqlite3* db, Layout layout, StoreTable& table, Inspection& in) {
  // Legacy rows get a NULL in place of sum, so the column numbers below fit both layouts.
  Query q(db, layout == Layout::Legacy ? "SELECT key, kind, ival, fval, sval, NULL FROM progress"
                                       : "SELECT key, kind, ival, fval, sval, sum FROM progress");
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    std::string key = Text(q.get(), 0);
    StoredValue value;
    bool ok = RowValue(q.get(), value);
    if (ok && layout != Layout::Legacy)
      ok = sqlite3_column_type(q.get(), 5) == SQLITE_INTEGER &&
           static_cast<uint64_t>(sqlite3_column_int64(q.get(), 5)) == RowSum(key, value);
    if (ok) table.Load(std::move(key), std::move(value));
    else in.badRows.push_back(std::move(key));
  }
  // Any other code means reading broke off midway. The rows loaded so far stay in the table, and a
  // reason found earlier is kept.
  if (rc == SQLITE_DONE) return true;
  if (in.why.empty()) in.why = sqlite3_errmsg(db);
  return false;
}

// Judges the database behind db and fills table on the way. Damage found early does not stop it:
// as long as the table has a known layout its rows are still tried one by one, so good rows
// survive a failed integrity check. Only a failed query for the checks or counts returns at once.
Inspection Inspect(sqlite3* db, StoreTable& table, bool fullCheck) {
  Inspection in;
  bool damaged = false;
  auto failed = [&] {
    in.verdict = Inspection::Damaged;
    in.why = sqlite3_errmsg(db);
    return in;
  };
  if (fullCheck) {
    // integrity_check, not quick_check: it also finds rows out of key order and broken indexes.
    Query q(db, "PRAGMA integrity_check(20)");
    if (q.Step() != SQLITE_ROW) return failed();
    std::string verdict = Text(q.get(), 0);
    if (verdict != "ok") {
      damaged = true;
      in.why = "integrity check failed: " + verdict.substr(0, 160);
    }
  }
  Query version(db, "PRAGMA user_version");
  if (version.Step() != SQLITE_ROW) return failed();
  in.version = sqlite3_column_int(version.get(), 0);
  Query count(db, "SELECT count(*) FROM sqlite_schema");
  if (count.Step() != SQLITE_ROW) return failed();
  const bool empty = sqlite3_column_int(count.get(), 0) == 0;
  const Layout layout = TableLayout(db);

  if (in.version > StoreDatabase::kLayout) {
    // A later version's store: read what this build understands, never judge the rest.
    if (layout == Layout::Current) LoadRows(db, layout, table, in);
    in.verdict = Inspection::Newer;
    in.badRows.clear();
    return in;
  }
  if (empty && in.version == 0 && !damaged) {
    in.verdict = Inspection::Blank;
    return in;
  }
  // Version number and table shape must agree: kLayout with six columns, or 0 with the legacy
  // five. Any other pair counts as damage, though a table of either shape still has its rows
  // loaded below.
  if (in.version == StoreDatabase::kLayout && layout == Layout::Current) in.verdict = Inspection::Good;
  else if (in.version == 0 && layout == Layout::Legacy) in.verdict = Inspection::Legacy;
  else if (!damaged) {
    damaged = true;
    in.why = in.version < 0 ? "its layout number " + std::to_string(in.version) + " is not one of ours"
             : layout == Layout::None ? "it has no progress table"
                                      : "its progress table has the wrong layout";
  }
  if (layout == Layout::Current || layout == Layout::Legacy) {
    if (!LoadRows(db, layout, table, in)) damaged = true;
  }
  if (!in.badRows.empty()) {
    // An earlier reason is the broader one, so the row count is reported only when nothing else
    // was wrong.
    if (!damaged) in.why = std::to_string(in.badRows.size()) + " of its rows fail their checks";
    damaged = true;
  }
  if (damaged) in.verdict = Inspection::Damaged;
  return in;
}

// Runs the checks on the page image, in memory: the store's own files stay untouched.
Inspection InspectImage(const std::vector<unsigned char>& image, StoreTable& table) {
  Inspection in;
  if (image.empty()) {
    in.verdict = Inspection::Blank;
    return in;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    in.verdict = Inspection::Damaged;
    in.why = "out of memory";
    return in;
  }
  // The file is outside input: no schema code of its own runs, and pages are checked as read.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
  // Allocated by SQLite because FREEONCLOSE passes ownership to it: it frees the copy when the
  // connection closes, and also when sqlite3_deserialize fails.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
  if (copy) std::memcpy(copy, image.data(), image.size());
  if (!copy || sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(image.size()),
                                   static_cast<sqlite3_int64>(image.size()),
                                   SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    sqlite3_close(db);
    in.verdict = Inspection::Damaged;
    in.why = "out of memory";
    return in;
  }
  in = Inspect(db, table, true);
  sqlite3_close(db);
  return in;
}

// Quotes at most ten keys to keep the report short: twelve keys give ten names and "and 2 more".
std::string KeyList(const std::vector<std::string>& keys) {
  std::string out;
  for (size_t i = 0; i < keys.size() && i < 10; ++i) out += (i ? ", \"" : "\"") + keys[i] + "\"";
  if (keys.size() > 10) out += " and " + std::to_string(keys.size() - 10) + " more";
  return out;
}

}  // namespace

StoreDatabase::~StoreDatabase() { Close(); }

// Statements go before the connection they belong to. path_ and rewrite_ are left alone, since
// OpenForWriting calls this first and then relies on both.
void StoreDatabase::Close() {
  for (sqlite3_stmt** s : {&upsert_, &wipe_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool StoreDatabase::Exec(const char* sql, std::string& why) {
  ++steps_;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  why = sqlite3_errmsg(db_);
  return false;
}

// Resets at once so the statement can be bound for the next row, and judges by the code saved from
// the step.
bool StoreDatabase::Step(sqlite3_stmt* stmt, std::string& why) {
  ++steps_;
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  why = sqlite3_errmsg(db_);
  return false;
}

StoreOpening StoreDatabase::Open(const std::string& path, StoreTable& table, StoreAccess access) {
  StoreOpening o = OpenFile(path, table, access);
  if (!o.report.empty()) Log::Write(o.report);
  return o;
}

// Fills table and tells in the result how far it got: loaded is false only when the file could not
// be read, and notSaved gives the reason whenever the store ends up not writable. Each early
// return comes before OpenForWriting, so on those paths no write connection is opened.
StoreOpening StoreDatabase::OpenFile(const std::string& path, StoreTable& table, StoreAccess access) {
  Close();
  table.Clear();
  path_ = path;
  rewrite_ = false;
  StoreOpening o;
  const std::string where = "progress store: " + path;
  if (IsMemoryPath(path)) {
    o.loaded = true;
    // A memory store starts with no table, so Rewrite has to create it.
    rewrite_ = true;
  } else {
    StoreSnapshot snap;
    std::string why;
    bool read = false;
    // One failed read is often a passing fault of the disk; a store that could not be read
    // is never written, so it is worth asking again.
    for (int attempt = 0; attempt < 3 && !(read = snap.Read(path, why)); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!read) {
      o.notSaved = why;
      o.report = where + " cannot be read (" + why + "); it was left as it is and its progress is not loaded";
      return o;
    }
    Inspection in;
    std::string walWhy;
    if (snap.blank()) {
      in.verdict = Inspection::Blank;
    } else {
      std::vector<unsigned char> image;
      const bool walGood = snap.BuildImage(image, walWhy);
      in = InspectImage(image, table);
      // A bad log makes the store damaged even if the image passed its checks, and its reason
      // replaces the image's. A newer store keeps its verdict, since it is not written either way.
      if (!walGood && in.verdict != Inspection::Newer) {
        in.verdict = Inspection::Damaged;
        in.why = walWhy;
      }
    }
    o.loaded = true;
    for (const std::string& key : in.badRows)
      Log::Write(where + ": dropped the row \"" + key + "\", which fails its checks");
    if (in.verdict == Inspection::Newer) {
      o.notSaved = "the store was made by a newer version of Stage Rush";
      o.report = where + " was made by a newer version of Stage Rush (layout " + std::to_string(in.version) +
                 "); its progress is loaded but nothing is saved to it";
      return o;
    }
    if (in.verdict == Inspection::Damaged) {
      const std::string damage = where + " is damaged (" + in.why + ")";
      const std::string kept = std::to_string(table.size()) + " keys that passed their checks";
      if (access == StoreAccess::Read) {
        o.notSaved = "the store is damaged";
        o.report = damage + "; read the " + kept + " and changed nothing";
        return o;
      }
      std::string asideWhy;
      // The copy must exist before anything is removed; if it cannot be made, the original files
      // stay where they are.
      o.aside = snap.KeepAside(path, asideWhy);
      if (o.aside.empty()) {
        o.notSaved = "the store is damaged and cannot be kept aside";
        o.report = damage + " and cannot be kept aside (" + asideWhy + "); it was left as it is, the " + kept +
                   " are loaded and nothing is saved to it";
        return o;
      }
      // The log and shared-memory files belong to the old database and must not lie beside the new
      // one. A file that is already missing is fine.
      for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string file = path + suffix;
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
          o.notSaved = "the store is damaged and cannot be replaced";
          o.report = damage + "; kept it as found in " + o.aside + " but cannot remove " + file + " (" +
                     std::strerror(errno) + "); the " + kept + " are loaded and nothing is saved to it";
          return o;
        }
      }
      rewrite_ = true;
      o.report = damage + "; kept it as found in " + o.aside + " and started it again with the " + kept +
                 (in.badRows.empty() ? "" : "; dropped " + KeyList(in.badRows));
    }
    // A blank store has no table and a legacy one has no sums, so both get a fresh table. A good
    // store keeps its rows and is only opened.
    if (in.verdict == Inspection::Blank || in.verdict == Inspection::Legacy) rewrite_ = true;
  }
  if (access == StoreAccess::Read) {
    o.notSaved = "the store is open for reading only";
    return o;
  }
  std::string why;
  o.writable = OpenForWriting(table, why);
  if (!o.writable) {
    // Set for this failure alone: the progress is loaded and path_ and rewrite_ still hold what
    // another OpenForWriting needs.
    o.retryable = true;
    o.notSaved = why;
    if (o.report.empty())
      o.report = where + " cannot be written (" + why + "); its progress is loaded and changes are kept in memory";
  }
  return o;
}

// Reads the file in place under SQLite's own locking, with a wait of up to two seconds for the
// other game's locks and without the full integrity check. Damage with no bad rows to name sends
// it to Open for reading; with bad rows, the ones that passed are kept and reported.
StoreOpening StoreDatabase::OpenShared(const std::string& path, StoreTable& table) {
  Close();
  table.Clear();
  path_ = path;
  StoreOpening o;
  o.notSaved = "another game has it open";
  Inspection in;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db_, 2000);
    in = Inspect(db_, table, false);
  } else {
    in.verdict = Inspection::Damaged;
  }
  Close();
  // SQLite cannot share a store it may not write beside (a read-only folder); then nobody
  // writes it either, and the copy read as found is as good.
  if (in.verdict == Inspection::Damaged && in.badRows.empty()) return Open(path, table, StoreAccess::Read);
  o.loaded = true;
  if (in.verdict == Inspection::Damaged) {
    o.report = "progress store: " + path + " looks damaged (" + in.why + "); read the " +
               std::to_string(table.size()) + " keys that passed their checks";
    Log::Write(o.report);
  }
  return o;
}

// Opens path_ for writing and leaves it ready for WriteChanges, or closes everything again and
// gives the reason in why. The table is written here only if rewrite_ is set.
bool StoreDatabase::OpenForWriting(StoreTable& table, std::string& why) {
  Close();
  const bool memory = IsMemoryPath(path_);
  if (!memory) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(path_).parent_path();
    // A bare file name has an empty parent path and needs no folder.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (ec) {
      why = "cannot make the folder " + dir.string() + ": " + ec.message();
      return false;
    }
  }
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  // SQLite quietly falls back to read-only; every later write would then fail.
  if (!memory && sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 250);
  {
    Query mode(db_, "PRAGMA journal_mode=WAL");
    int rc = mode.Step();
    std::string journal = rc == SQLITE_ROW ? Text(mode.get(), 0) : std::string();
    if (journal != (memory ? "memory" : "wal")) {
      why = rc == SQLITE_ROW ? "the store cannot keep its log beside it" : sqlite3_errmsg(db_);
      Close();
      return false;
    }
  }
  // Rewrite calls PrepareWrites itself once the old table is gone, so just one of the two runs
  // here.
  if (!Exec("PRAGMA synchronous=NORMAL", why) || !(rewrite_ ? Rewrite(table, why) : PrepareWrites(why))) {
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, busyWaitMs_);
  return true;
}

bool StoreDatabase::PrepareWrites(std::string& why) {
  // The upsert needs the table; a store being started anew gets it from Rewrite first.
  bool hasTable;
  {
    // The inner block finalizes this query before the table is created.
    Query has(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'progress'");
    hasTable = has.Step() == SQLITE_ROW;
  }
  if (!hasTable && !Exec(kCreateTable, why)) return false;
  for (auto [stmt, sql] : {std::pair{&upsert_, kUpsert}, std::pair{&wipe_, "DELETE FROM progress"}}) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      why = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

// One transaction that makes the file hold exactly the table: a new store, an old layout
// upgraded, or a damaged one started again with what could be read.
bool StoreDatabase::Rewrite(StoreTable& table, std::string& why) {
  // PrepareWrites overwrites both pointers, so statements from an earlier call would leak if they
  // were not finalized here.
  for (sqlite3_stmt** s : {&upsert_, &wipe_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  // IMMEDIATE takes the write lock now, so a busy store fails here, before the old table is
  // dropped.
  if (!Exec("BEGIN IMMEDIATE", why)) return false;
  bool ok = Exec("DROP TABLE IF EXISTS progress", why) && PrepareWrites(why);
  for (const auto& [key, value] : table.Sorted()) {
    if (!ok) break;
    BindRow(upsert_, key, *value);
    ok = Step(upsert_, why);
  }
  // The version number is set inside the transaction, so rows and number change together or not at
  // all.
  if (ok) ok = Exec(("PRAGMA user_version = " + std::to_string(kLayout)).c_str(), why) && Exec("COMMIT", why);
  if (!ok) {
    std::string ignored;
    // Some errors make SQLite roll back by itself, and then there is no transaction left to end.
    // The separate string keeps the first error in why.
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
    return false;
  }
  // Cleared only after the commit, so after a failure the next attempt rewrites the whole table
  // again.
  rewrite_ = false;
  table.MarkClean();
  return true;
}

// Can be called before a store is open: the value is kept, and OpenForWriting applies it when it
// is done.
void StoreDatabase::SetBusyWait(int milliseconds) {
  busyWaitMs_ = milliseconds;
  if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

// Saves all pending changes in one transaction. On failure the table is not marked clean, so the
// same changes are still there for the next call.
bool StoreDatabase::WriteChanges(StoreTable& table, std::string& error) {
  if (!writable()) {
    error = "no store file is open for writing";
    return false;
  }
  if (rewrite_) return Rewrite(table, error);
  if (!table.dirty()) return true;
  if (!Exec("BEGIN IMMEDIATE", error)) return false;
  // The wipe runs before the upserts, so keys changed since then are written after it and survive.
  bool ok = !table.wipePending() || Step(wipe_, error);
  table.ForEachChanged([&](std::string_view key, const StoredValue& value) {
    // The callback cannot end the loop, so after the first failure it skips the remaining keys.
    if (!ok) return;
    BindRow(upsert_, key, value);
    ok = Step(upsert_, error);
  });
  // The last row's bindings still point into the table's strings, which may change or go away
  // after this call.
  sqlite3_clear_bindings(upsert_);
  if (ok) ok = Exec("COMMIT", error);
  if (!ok) {
    std::string ignored;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
    return false;
  }
  table.MarkClean();
  return true;
}

}  // namespace sr
