#pragma once
// Every object a store file may hold, as SQLite keeps its text in sqlite_schema. Anything else
// in a store (a trigger, a view, another table, a column more) was not made by this game, and
// the file is treated as damaged: a store is data, never code that runs when it is written.
namespace sr::schema {

// WITHOUT ROWID: the key is the only way rows are ever reached. sum guards each row against
// the damage SQLite cannot see, since its pages carry no checksums.
inline constexpr const char* kProgress =
    "CREATE TABLE progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " ival INTEGER,"
    " fval REAL,"
    " sval TEXT,"
    " sum INTEGER NOT NULL"
    ") STRICT, WITHOUT ROWID";

inline constexpr const char* kGhosts =
    "CREATE TABLE ghosts (key TEXT PRIMARY KEY NOT NULL, layout INTEGER NOT NULL, "
    "data BLOB NOT NULL, checksum INTEGER NOT NULL) STRICT";
inline constexpr const char* kGhostsIndex = "sqlite_autoindex_ghosts_1";

// The layout number again, under a checksum: user_version sits in the file's header, where one
// flipped bit would otherwise read as a store made by a newer version.
inline constexpr const char* kLayout = "CREATE TABLE store_layout (layout INTEGER NOT NULL, sum INTEGER NOT NULL) STRICT";

}  // namespace sr::schema
