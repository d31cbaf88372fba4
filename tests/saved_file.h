#pragma once
// Reads what a saved game's file holds on disk. The game's open store holds the save exclusively,
// so tests read the file with SQLite itself, as a player's `sqlite3` would.

#include <sqlite3.h>

#include <filesystem>

// The integer under `key` in the save at `file`, or `missing` when there is none.
inline int SavedIntIn(const std::filesystem::path& file, const char* key, int missing = -12345) {
  sqlite3* db = nullptr;
  int value = missing;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 0", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}
