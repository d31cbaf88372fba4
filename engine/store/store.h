#pragma once
// The saved-state store: a small key-value table kept in memory and written to a SQLite file
// on demand. Every Set is visible to every later Get at once; nothing reaches the file until
// Save(), which writes all changed keys in one transaction. The file holds one table,
//   prefs(key TEXT PRIMARY KEY, kind INTEGER, value)
// with each value in its natural SQLite type (INTEGER, REAL or TEXT), so a save can be read
// and edited with the sqlite3 shell. kind is 0 for int, 1 for float, 2 for text. A second table,
//   read_lines(dialogue TEXT, line TEXT, PRIMARY KEY (dialogue, line))
// holds the dialogue lines read on this device; it is written by the same Save() transaction.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Store {
 public:
  Store();   // starts in memory, as after OpenInMemory()
  ~Store();  // closes the database without saving: callers decide when to Save()
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens or creates the database file (parent folders created) and loads every row.
  // A file that cannot be opened, is not a SQLite database or fails `PRAGMA integrity_check`
  // is renamed aside to "<file>.broken-YYYYMMDD-HHMMSS" (a "-N" counter is added when that
  // name is taken; -journal / -wal / -shm siblings move with it), one error line names both
  // paths and the reason, and a fresh empty database is created at <file>. Nothing is ever
  // deleted. A file this process may not read or write (permissions, a read-only file system) is
  // not damaged: it is left where it is, and one error line says what is wrong and where.
  // Returns false only when no database can be used at <file> (it cannot be created or accessed,
  // the broken file cannot be moved, or another process holds it locked); the store then works
  // in memory only and says so in the log. Unsaved writes of a previously open file are dropped.
  // An open store holds the save exclusively, by an OS lock on "<file>.lock" beside it, until it
  // is closed or the process ends in any way (the OS drops the lock of a killed process).
  bool Open(const std::filesystem::path& file);
  // True when the last Open() found the save held by another open store (another copy of the
  // game running on the same data folder).
  bool HeldElsewhere() const { return held_elsewhere_; }
  // A new game: commits what is pending, renames the save file aside to
  // "<file>.ended-YYYYMMDD-HHMMSS" (never deleted; siblings follow) and opens a fresh empty store
  // at the same file. Returns the name kept aside, or empty when there was no file or it could
  // not be moved (the old save then stays open as it was). In memory, the table is emptied.
  std::filesystem::path StartAfresh();
  // Drops any open database and works in memory only; Save() then succeeds without writing.
  void OpenInMemory();
  // The path given to the last Open(), or empty after OpenInMemory().
  const std::filesystem::path& File() const;

  // Reading a missing key, or a key that holds another kind, returns the fallback.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  // A whole number the game can only have written within [min, max]: a value outside it, or of
  // another kind (a hand-edited save), reads as the fallback with one warning naming the key.
  int32_t GetIntInRange(std::string_view key, int32_t min, int32_t max, int32_t fallback) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // A write replaces whatever the key held, of any kind. SetFloat refuses NaN (SQLite would
  // store it as NULL) with a warning and leaves the key as it was.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;

  // Commits every pending write in one transaction. Returns false (and logs one error) if the
  // commit fails; pending writes then stay pending. Keys are never deleted from the file.
  bool Save();
  // True when some write has not been saved yet. Writing the value a key already holds is not
  // a change.
  bool HasPendingWrites() const;
  // True once a Save() of this run could not write its changes to the file (a read-only or full
  // data folder), or when the file asked for could not be opened at all; the game tells the player.
  bool SaveFailed() const { return save_failed_ || (file_wanted_ && !db_); }

  // Dialogue lines read on this device, each named by its dialogue and its own text (so a line
  // that is added or changed is not read). Marks are never removed.
  bool IsLineRead(std::string_view dialogue, std::string_view line) const;
  void MarkLineRead(std::string_view dialogue, std::string_view line);

  enum class Kind { Int, Float, Text };
  struct Entry {
    std::string key;
    Kind kind;
    int32_t i;
    float f;
    std::string text;
  };
  // Every key with its value, sorted by key, for dumps and debugging. Fields that do not
  // belong to the entry's kind are zero or empty.
  std::vector<Entry> Entries() const;

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Value = std::variant<int32_t, float, std::string>;
  using Table = std::map<std::string, Value, std::less<>>;
  using ReadSet = std::set<std::pair<std::string, std::string>>;
  enum class ConnectStatus { Ok, Busy, NoAccess, Unusable };

  ConnectStatus Connect(const std::filesystem::path& file, std::string& why);
  void Close();
  void ReleaseLock();
  void Put(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;

  std::filesystem::path file_;
  std::unique_ptr<sqlite3, CloseDatabase> db_;
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert_;
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> insertRead_;
  bool file_wanted_ = false;  // Open() was asked for a file but fell back to memory
  int lock_fd_ = -1;          // holds the exclusive lock on "<file>.lock" while open
  bool held_elsewhere_ = false;
  bool save_failed_ = false;
  Table values_;
  std::set<std::string, std::less<>> dirty_;
  ReadSet read_, readDirty_;
  mutable std::set<std::string, std::less<>> warned_;  // "key=value" said once by GetIntInRange
};

}  // namespace engine
