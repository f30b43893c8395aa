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

#include "engine/store/GhostDatabase.h"
#include "engine/store/StoreLock.h"
#include "engine/store/StoreSchema.h"
#include "engine/store/StoreSnapshot.h"
#include "engine/store/StoreTable.h"
#include "platform/Log.h"

namespace sr {
namespace {

// BindRow fills these parameters by number, so the order here and there must change together.
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO progress (key, kind, ival, fval, sval, sum) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";

constexpr const char* kFreshSuffix = ".fresh";        // a whole fresh copy, waiting to be renamed in
constexpr const char* kFreshPartSuffix = ".fresh-part";  // one being written

// The expected columns in table order. TableLayout takes the first five alone as the legacy
// layout, so sum has to stay last.
constexpr const char* kColumns[] = {"key", "kind", "ival", "fval", "sval", "sum"};
constexpr const char* kTypes[] = {"TEXT", "INTEGER", "INTEGER", "REAL", "TEXT", "INTEGER"};

bool IsMemoryPath(const std::string& path) { return path == ":memory:"; }

// SQLite says "disk I/O error" for a full disk too; the player is better told the disk is full.
std::string ErrorText(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db), err = sqlite3_system_errno(db);
  if ((code & 0xff) == SQLITE_FULL || err == ENOSPC) return "the disk is full";
  if (err == EFBIG) return "the store has grown to the largest file this system allows";
  if (err == EDQUOT) return "the disk quota is used up";
  return sqlite3_errmsg(db);
}

// A store file is outside input: no code of its schema runs (triggers, views, defaults call
// no function that is not harmless), and nothing may write the schema behind SQLite's back.
void Untrusted(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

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

bool IsPlainTable(sqlite3* db, const char* name) {
  Query q(db, "SELECT type FROM pragma_table_list WHERE schema = 'main' AND name = ?1");
  if (!q.ok()) return false;
  sqlite3_bind_text(q.get(), 1, name, -1, SQLITE_STATIC);
  return q.Step() == SQLITE_ROW && Text(q.get(), 0) == "table";
}

struct Ghost {
  std::string key;
  uint64_t layout = 0;
  std::vector<uint8_t> data;
};

struct Inspection {
  enum Verdict { Blank, Good, Legacy, Newer, Damaged } verdict = Good;
  int version = 0;
  std::string why;
  std::vector<std::string> badRows;
  std::vector<Ghost> ghosts;  // read only from a damaged store, to go into its fresh copy
  std::vector<std::string> badGhosts;
};

// What in the schema is not ours, "" when nothing. Our tables must read exactly as we make
// them; the progress table of the layout before checksums is judged by its columns.
std::string ForeignObjects(sqlite3* db, Layout layout) {
  Query q(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY rowid");
  while (q.Step() == SQLITE_ROW) {
    const std::string type = Text(q.get(), 0), name = Text(q.get(), 1), sql = Text(q.get(), 2);
    if (type == "table" && name == "progress" && (layout == Layout::Legacy || sql == schema::kProgress)) continue;
    if (type == "table" && name == "ghosts" && sql == schema::kGhosts) continue;
    if (type == "index" && name == schema::kGhostsIndex && sqlite3_column_type(q.get(), 2) == SQLITE_NULL) continue;
    if (type == "table" && name == "store_layout" && sql == schema::kLayout) continue;
    if (name == "progress" || name == "ghosts" || name == "store_layout")
      return "its " + name + " " + type + " is not as this game makes it";
    return "it holds " + std::string(type == "index" ? "an " : "a ") + type + " \"" + name + "\" that this game never makes";
  }
  return {};
}

// The layout number kept under its checksum: 0 when there is no such row.
int LayoutRow(sqlite3* db, bool& bad) {
  bad = false;
  if (!IsPlainTable(db, "store_layout")) return 0;
  Query q(db, "SELECT layout, sum FROM store_layout");
  int found = 0, rows = 0;
  while (q.Step() == SQLITE_ROW) {
    ++rows;
    const sqlite3_int64 v = sqlite3_column_int64(q.get(), 0);
    if (v > 0 && v <= INT32_MAX && sqlite3_column_int64(q.get(), 1) == StoreDatabase::LayoutSum(static_cast<int>(v)))
      found = static_cast<int>(v);
  }
  bad = rows != 1 || found == 0;
  return bad ? 0 : found;
}

// Loads every row that passes its checks; the rest are named in badRows. False when the rows
// cannot be read at all.
bool LoadRows(sqlite3* db, Layout layout, StoreTable& table, Inspection& in) {
  Query q(db, layout == Layout::Legacy ? "SELECT key, kind, ival, fval, sval, NULL FROM progress"
                                       : "SELECT key, kind, ival, fval, sval, sum FROM progress");
  if (!q.ok()) return false;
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
  if (rc == SQLITE_DONE) return true;
  if (in.why.empty()) in.why = sqlite3_errmsg(db);
  return false;
}

// The ghosts of a damaged store that pass their checks, for its fresh copy; the rest are named.
void LoadGhosts(sqlite3* db, Inspection& in) {
  if (!IsPlainTable(db, "ghosts")) return;
  Query q(db, "SELECT key, layout, data, checksum FROM ghosts");
  if (!q.ok()) return;
  while (q.Step() == SQLITE_ROW) {
    Ghost g{Text(q.get(), 0), static_cast<uint64_t>(sqlite3_column_int64(q.get(), 1)), {}};
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(q.get(), 2));
    if (bytes) g.data.assign(bytes, bytes + sqlite3_column_bytes(q.get(), 2));
    if (sqlite3_column_type(q.get(), 2) == SQLITE_BLOB && sqlite3_column_type(q.get(), 3) == SQLITE_INTEGER &&
        static_cast<uint64_t>(sqlite3_column_int64(q.get(), 3)) == GhostDatabase::Checksum(g.key, g.layout, g.data))
      in.ghosts.push_back(std::move(g));
    else
      in.badGhosts.push_back(std::move(g.key));
  }
}

// SQLite's integrity report runs over several lines; the store's report is one.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      if (!out.empty() && out.back() != ' ') out += "; ";
    } else {
      out += c;
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
  return out.size() > 160 ? out.substr(0, 157) + "..." : out;
}

Inspection Inspect(sqlite3* db, StoreTable& table, bool fullCheck) {
  Inspection in;
  bool damaged = false;
  auto failed = [&] {
    in.verdict = Inspection::Damaged;
    in.why = sqlite3_errmsg(db);
    return in;
  };
  auto damage = [&](std::string why) {
    if (!damaged) in.why = std::move(why);
    damaged = true;
  };
  if (fullCheck) {
    // integrity_check, not quick_check: it also finds rows out of key order and broken indexes.
    Query q(db, "PRAGMA integrity_check(20)");
    if (q.Step() != SQLITE_ROW) return failed();
    std::string verdict = Text(q.get(), 0);
    if (verdict != "ok") damage("integrity check failed: " + OneLine(verdict));
  }
  Query version(db, "PRAGMA user_version");
  if (version.Step() != SQLITE_ROW) return failed();
  in.version = sqlite3_column_int(version.get(), 0);
  Query count(db, "SELECT count(*) FROM sqlite_schema");
  if (count.Step() != SQLITE_ROW) return failed();
  const bool empty = sqlite3_column_int(count.get(), 0) == 0;
  const Layout layout = TableLayout(db);
  bool badLayoutRow = false;
  const int kept = LayoutRow(db, badLayoutRow);

  // A later version's store, as its own checksummed layout row says: read what this build
  // understands, never judge the rest.
  if (kept > StoreDatabase::kLayout) {
    in.version = kept;
    if (layout == Layout::Current) LoadRows(db, layout, table, in);
    in.verdict = Inspection::Newer;
    in.badRows.clear();
    return in;
  }
  if (empty && in.version == 0 && !damaged) {
    in.verdict = Inspection::Blank;
    return in;
  }
  const std::string foreign = ForeignObjects(db, layout);
  if (in.version > StoreDatabase::kLayout)
    damage("its header's layout number " + std::to_string(in.version) +
           (kept ? " is not the " + std::to_string(kept) + " its layout row keeps" : " has no layout row to confirm it"));
  else if (badLayoutRow)
    damage("its layout row fails its checks");
  else if (kept && kept != in.version)
    damage("its header's layout number " + std::to_string(in.version) + " is not the " + std::to_string(kept) +
           " its layout row keeps");
  else if (!foreign.empty())
    damage(foreign);
  if (!damaged && in.version == StoreDatabase::kLayout && layout == Layout::Current) in.verdict = Inspection::Good;
  else if (!damaged && in.version == 0 && !kept && layout == Layout::Legacy) in.verdict = Inspection::Legacy;
  else
    damage(in.version < 0 ? "its layout number " + std::to_string(in.version) + " is not one of ours"
           : layout == Layout::None ? "it has no progress table"
                                    : "its progress table has the wrong layout");
  // The rows of a progress table not quite ours still carry their checksums: keep those
  // that pass. Without them (the layout before checksums) only that exact layout loads.
  if (layout == Layout::Legacy || IsPlainTable(db, "progress")) {
    if (!LoadRows(db, layout == Layout::Legacy ? layout : Layout::Current, table, in) &&
        layout != Layout::Other && layout != Layout::None)
      damage(sqlite3_errmsg(db));
  }
  if (!in.badRows.empty()) damage(std::to_string(in.badRows.size()) + " of its rows fail their checks");
  if (damaged) {
    in.verdict = Inspection::Damaged;
    LoadGhosts(db, in);
  }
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
  Untrusted(db);
  sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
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
  why = ErrorText(db_);
  return false;
}

bool StoreDatabase::Step(sqlite3_stmt* stmt, std::string& why) {
  ++steps_;
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
    sqlite3_reset(stmt);
    return true;
  }
  why = ErrorText(db_);
  sqlite3_reset(stmt);
  return false;
}

int64_t StoreDatabase::LayoutSum(int layout) {
  return static_cast<int64_t>(RowSum("store_layout", StoredValue::OfInt(layout)));
}

StoreOpening StoreDatabase::Open(const std::string& path, StoreTable& table, StoreAccess access, StoreLock* lock) {
  StoreOpening o = OpenFile(path, table, access, lock);
  if (!o.report.empty()) Log::Write(o.report);
  return o;
}

namespace {

// Builds a whole store holding the table and the ghosts, in memory, as the bytes of its file.
bool FreshImage(const StoreTable& table, const std::vector<Ghost>& ghosts, std::string& bytes, std::string& why) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    why = "out of memory";
    return false;
  }
  const std::string layout = "INSERT INTO store_layout VALUES (" + std::to_string(StoreDatabase::kLayout) + ", " +
                             std::to_string(StoreDatabase::LayoutSum(StoreDatabase::kLayout)) + ")";
  const std::string version = "PRAGMA user_version = " + std::to_string(StoreDatabase::kLayout);
  bool ok = true;
  for (const char* sql : {"BEGIN", schema::kProgress, schema::kGhosts, schema::kLayout, layout.c_str(), version.c_str()})
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  {
    Query row(db, kUpsert);
    for (const auto& [key, value] : table.Sorted()) {
      if (!ok) break;
      BindRow(row.get(), key, *value);
      ok = row.Step() == SQLITE_DONE;
      sqlite3_reset(row.get());
    }
    Query ghost(db, "INSERT INTO ghosts VALUES (?1, ?2, ?3, ?4)");
    for (const Ghost& g : ghosts) {
      if (!ok) break;
      sqlite3_bind_text(ghost.get(), 1, g.key.data(), static_cast<int>(g.key.size()), SQLITE_STATIC);
      sqlite3_bind_int64(ghost.get(), 2, static_cast<sqlite3_int64>(g.layout));
      sqlite3_bind_blob(ghost.get(), 3, g.data.data(), static_cast<int>(g.data.size()), SQLITE_STATIC);
      sqlite3_bind_int64(ghost.get(), 4, static_cast<sqlite3_int64>(GhostDatabase::Checksum(g.key, g.layout, g.data)));
      ok = ghost.Step() == SQLITE_DONE;
      sqlite3_reset(ghost.get());
    }
  }
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_int64 size = 0;
  unsigned char* data = ok ? sqlite3_serialize(db, "main", &size, 0) : nullptr;
  if (data) bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
  else why = sqlite3_errmsg(db);
  sqlite3_free(data);
  sqlite3_close(db);
  return data != nullptr;
}

// Puts <path>.fresh in the store's place: first the old log goes, so it never meets the
// fresh file, then the rename. A kill between the two leaves <path>.fresh whole, and the
// next open finishes the move.
bool MoveFreshIn(const std::string& path, StoreLock* lock, std::string& why) {
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string file = path + suffix;
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
      why = "cannot remove " + file + ": " + std::strerror(errno);
      return false;
    }
  }
  const std::string fresh = path + kFreshSuffix;
  if (lock && lock->held()) {
    if (!lock->ReplaceWith(fresh, path, why)) return false;
  } else if (::rename(fresh.c_str(), path.c_str()) != 0) {
    why = "cannot rename " + fresh + " to " + path + ": " + std::strerror(errno);
    return false;
  }
  SyncFolderOf(path);
  return true;
}

// The fresh copy of a damaged store is written whole under a name of its own and only then
// renamed in, so a kill at any point leaves either the old store or the new one, never an
// empty one.
bool PutFreshCopy(const std::string& path, const StoreTable& table, const std::vector<Ghost>& ghosts, StoreLock* lock,
                  std::string& why) {
  std::string bytes;
  if (!FreshImage(table, ghosts, bytes, why)) return false;
  const std::string part = path + kFreshPartSuffix, fresh = path + kFreshSuffix;
  ::unlink(part.c_str());
  int err = 0;
  if (!WriteNewFile(part, bytes, 0644, err)) {
    why = "cannot write " + part + ": " + std::strerror(err);
    return false;
  }
  if (::rename(part.c_str(), fresh.c_str()) != 0) {
    why = "cannot rename " + part + ": " + std::strerror(errno);
    ::unlink(part.c_str());
    return false;
  }
  SyncFolderOf(path);
  return MoveFreshIn(path, lock, why);
}

}  // namespace

StoreOpening StoreDatabase::OpenFile(const std::string& path, StoreTable& table, StoreAccess access, StoreLock* lock) {
  Close();
  table.Clear();
  path_ = path;
  rewrite_ = false;
  StoreOpening o;
  const std::string where = "progress store: " + path;
  if (IsMemoryPath(path)) {
    o.loaded = true;
    rewrite_ = true;
  } else {
    if (access == StoreAccess::Write) {
      // A game killed while it put a fresh copy of a damaged store in place: finish the move.
      std::error_code ec;
      std::filesystem::remove(path + kFreshPartSuffix, ec);
      if (std::filesystem::is_regular_file(path + kFreshSuffix, ec)) {
        std::string why;
        if (MoveFreshIn(path, lock, why))
          Log::Write(where + ": put in place the fresh copy a game that was stopped had made of it");
        else
          Log::Write(where + ": cannot put in place the fresh copy a game that was stopped had made of it (" + why + ")");
      }
    }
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
      if (!walGood && in.verdict != Inspection::Newer) {
        in.verdict = Inspection::Damaged;
        in.why = walWhy;
      }
    }
    o.loaded = true;
    for (const std::string& key : in.badRows)
      Log::Write(where + ": dropped the row \"" + key + "\", which fails its checks");
    for (const std::string& key : in.badGhosts)
      Log::Write(where + ": dropped the ghost \"" + key + "\", which fails its checks");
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
      o.aside = snap.KeepAside(path, asideWhy);
      if (o.aside.empty()) {
        o.notSaved = "the store is damaged and cannot be kept aside";
        o.report = damage + " and cannot be kept aside (" + asideWhy + "); it was left as it is, the " + kept +
                   " are loaded and nothing is saved to it";
        return o;
      }
      std::string freshWhy;
      if (!PutFreshCopy(path, table, in.ghosts, lock, freshWhy)) {
        o.notSaved = "the store is damaged and cannot be replaced";
        o.report = damage + "; kept it as found in " + o.aside + " but cannot put a fresh copy in its place (" +
                   freshWhy + "); the " + kept + " are loaded and nothing is saved to it";
        return o;
      }
      o.report = damage + "; kept it as found in " + o.aside + " and started it again with the " + kept +
                 " and its " + std::to_string(in.ghosts.size()) + " ghosts that passed" +
                 (in.badRows.empty() ? "" : "; dropped the keys " + KeyList(in.badRows)) +
                 (in.badGhosts.empty() ? "" : "; dropped the ghosts " + KeyList(in.badGhosts));
    }
    if (in.verdict == Inspection::Blank || in.verdict == Inspection::Legacy) rewrite_ = true;
  }
  if (access == StoreAccess::Read) {
    o.notSaved = "the store is open for reading only";
    return o;
  }
  std::string why;
  o.writable = OpenForWriting(table, why);
  if (!o.writable) {
    o.retryable = true;
    o.notSaved = why;
    if (o.report.empty())
      o.report = where + " cannot be written (" + why + "); its progress is loaded and changes are kept in memory";
  }
  return o;
}

StoreOpening StoreDatabase::OpenShared(const std::string& path, StoreTable& table) {
  Close();
  table.Clear();
  path_ = path;
  StoreOpening o;
  o.notSaved = "another game has it open";
  Inspection in;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    Untrusted(db_);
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

bool StoreDatabase::OpenForWriting(StoreTable& table, std::string& why) {
  Close();
  const bool memory = IsMemoryPath(path_);
  if (!memory) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(path_).parent_path();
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
  Untrusted(db_);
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
      why = rc == SQLITE_ROW ? "the store cannot keep its log beside it" : ErrorText(db_);
      Close();
      return false;
    }
  }
  if (!Exec("PRAGMA synchronous=NORMAL", why) || !(rewrite_ ? Rewrite(table, why) : PrepareWrites(why))) {
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, busyWaitMs_);
  return true;
}

bool StoreDatabase::PrepareWrites(std::string& why) {
  // The upsert needs the table, and every store gets its layout row; a store being started
  // anew gets both from Rewrite first, one made before the row in a transaction of its own.
  auto has = [this](const char* name) {
    Query q(db_, "SELECT 1 FROM sqlite_schema WHERE name = ?1");
    sqlite3_bind_text(q.get(), 1, name, -1, SQLITE_STATIC);
    return q.Step() == SQLITE_ROW;
  };
  if (!has("progress") && !Exec(schema::kProgress, why)) return false;
  if (!has("store_layout")) {
    const bool own = sqlite3_get_autocommit(db_) != 0;
    const std::string row = "INSERT INTO store_layout VALUES (" + std::to_string(kLayout) + ", " +
                            std::to_string(LayoutSum(kLayout)) + ")";
    bool ok = (!own || Exec("BEGIN IMMEDIATE", why)) && Exec(schema::kLayout, why) && Exec(row.c_str(), why) &&
              (!own || Exec("COMMIT", why));
    if (!ok) {
      std::string ignored;
      if (own && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
      return false;
    }
  }
  for (auto [stmt, sql] : {std::pair{&upsert_, kUpsert}, std::pair{&wipe_, "DELETE FROM progress"}}) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      why = ErrorText(db_);
      return false;
    }
  }
  return true;
}

// One transaction that makes the file hold exactly the table: a new store, or an old layout
// upgraded.
bool StoreDatabase::Rewrite(StoreTable& table, std::string& why) {
  for (sqlite3_stmt** s : {&upsert_, &wipe_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (!Exec("BEGIN IMMEDIATE", why)) return false;
  bool ok = Exec("DROP TABLE IF EXISTS progress", why) && Exec("DROP TABLE IF EXISTS store_layout", why) &&
            PrepareWrites(why);
  for (const auto& [key, value] : table.Sorted()) {
    if (!ok) break;
    BindRow(upsert_, key, *value);
    ok = Step(upsert_, why);
  }
  if (ok) ok = Exec(("PRAGMA user_version = " + std::to_string(kLayout)).c_str(), why) && Exec("COMMIT", why);
  if (!ok) {
    std::string ignored;
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
    return false;
  }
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
