/*
 * Keeps typed key/value settings and a set of read dialogue lines in memory, and writes changes to
 * a SQLite file when Save() is called. Open() first locks a file beside the database, then
 * Connect() checks the database and loads it whole; the getters afterwards read only memory.
 * Changes are noted in dirty_ and readDirty_, which Save() commits in one transaction and clears
 * once that succeeds. A damaged file is renamed aside and replaced by an empty one, but a locked
 * or inaccessible file is left alone. Without an open file the getters and setters still work in
 * memory.
 */
#include "engine/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/number_parse.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// Durability: the default rollback journal (journal_mode=DELETE) with synchronous=FULL.
// A commit returns only after the journal and the database have been fsync'ed, so a write
// that Save() reported as done survives the process being killed (and a power cut); an
// interrupted commit is rolled back from the journal the next time the file is opened.
constexpr const char* kSetupSql =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS read_lines (dialogue TEXT NOT NULL, line TEXT NOT NULL, "
    "PRIMARY KEY (dialogue, line)) WITHOUT ROWID;";
constexpr const char* kSelectSql = "SELECT key, kind, value FROM prefs";
constexpr const char* kSelectReadSql = "SELECT dialogue, line FROM read_lines";
// A pair that is already in the table breaks the primary key; OR IGNORE skips it and the step
// still ends with SQLITE_DONE, so Save() does not take it for an error.
constexpr const char* kInsertReadSql = "INSERT OR IGNORE INTO read_lines (dialogue, line) VALUES (?1, ?2)";
// The parameter numbers match the bind calls in Save(). The kind is updated along with the value,
// so a key that changes from int to text does not keep its old kind code.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// How long a statement waits for a lock held by another connection before giving up.
constexpr int kBusyTimeoutMs = 250;

// Codes of the kind column; part of the file format, so they never change.
constexpr sqlite3_int64 kKindInt = 0;
constexpr sqlite3_int64 kKindFloat = 1;
constexpr sqlite3_int64 kKindText = 2;

// Files SQLite may keep next to a database; they belong to it and move with it.
constexpr std::array<const char*, 3> kSiblingSuffixes = {"-journal", "-wal", "-shm"};

// The first 16 bytes of every SQLite database file.
constexpr char kSqliteMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes

// Appends to the whole name and leaves the extension alone: "save.db" with "-journal" gives
// "save.db-journal", the name SQLite itself uses.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  std::string name = file.string();
  name.append(suffix);
  return fs::path(name);
}

// Looks at a symbolic link itself, not at its target, so a dangling link still counts as a taken
// name.
bool PathExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// SQLite messages (integrity_check in particular) can span lines; the log wants one line.
std::string OneLine(std::string text) {
  // Line feeds become "; " and carriage returns vanish: "a\r\nb" gives "a; b".
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += "; ";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

// sqlite3_errmsg() describes the latest call on the connection, so this must run before any
// clean-up call on the same handle. Without a handle only the general text of the code is
// available.
std::string ErrorText(sqlite3* db, int rc) {
  return db != nullptr ? OneLine(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Connect() turns on extended result codes, which keep the primary code in the low byte.
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY; comparing the whole code would
// miss it.
bool IsLockError(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Errors about what this process may do with the file, not about what the file holds.
bool IsAccessError(int rc) {
  // Connect() reports these codes as NoAccess, which keeps Open() from moving an existing file
  // aside.
  int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN || primary == SQLITE_AUTH;
}

// Why this process may not read and write an existing file, or empty when it may.
std::string AccessProblem(const fs::path& file) {
  if (::access(file.c_str(), R_OK | W_OK) == 0) return {};
  const int error = errno;
  // Other errors, such as ENOENT for a dangling link, are not about permissions; they give an
  // empty result and the later steps of Connect() deal with them.
  if (error != EACCES && error != EPERM && error != EROFS) return {};
  return StrFormat("this user may not read and write it: %s", std::strerror(error));
}

// Looks at the file before SQLite does: SQLite would treat a -journal next to a garbage file
// as a hot journal and might delete it, and the broken file should be moved aside untouched.
bool LooksLikeDatabase(const fs::path& file, std::string& why) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) return true;  // SQLite creates it
  if (!fs::is_regular_file(status)) {
    why = "it is not a regular file";
    return false;
  }
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    why = "its size cannot be read: " + ec.message();
    return false;
  }
  if (size == 0) return true;  // SQLite treats an empty file as an empty database
  std::ifstream in(file, std::ios::binary);
  std::array<char, sizeof kSqliteMagic> header{};
  in.read(header.data(), header.size());
  // A file shorter than the header also sets the fail state, so the byte count tells the cases
  // apart: no bytes from a file of non-zero size means it is unreadable, while 5 bytes fall
  // through to the header check below.
  if (!in && in.gcount() == 0) {
    why = "it cannot be read";
    return false;
  }
  if (in.gcount() != static_cast<std::streamsize>(header.size()) ||
      std::memcmp(header.data(), kSqliteMagic, header.size()) != 0) {
    why = "it is not a SQLite database";
    return false;
  }
  return true;
}

// "<file>.<label>-YYYYMMDD-HHMMSS" ("broken", "ended"), with "-2", "-3", ... added until neither the name nor any
// of its sibling names exists, so an earlier broken file is never overwritten.
fs::path AsideName(const fs::path& file, const char* label) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = file.string() + "." + label + "-" + stamp;
  auto taken = [](const fs::path& candidate) {
    if (PathExists(candidate)) return true;
    for (const char* suffix : kSiblingSuffixes)
      if (PathExists(WithSuffix(candidate, suffix))) return true;
    return false;
  };
  fs::path candidate(base);
  // The stamp counts whole seconds, so two moves within the same second start from the same base
  // and the counter separates them.
  for (int counter = 2; taken(candidate); ++counter) candidate = fs::path(StrFormat("%s-%d", base.c_str(), counter));
  return candidate;
}

// Renames the file and its siblings. A sibling that cannot follow counts as a failure: a
// fresh database next to a stale journal would let SQLite replay or delete that journal.
bool MoveAside(const fs::path& file, const fs::path& broken, std::string& why) {
  std::error_code ec;
  // rename() replaces an existing target, so `broken` has to be a free name, as AsideName()
  // returns. The database goes first: if this fails, nothing has moved yet.
  fs::rename(file, broken, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  for (const char* suffix : kSiblingSuffixes) {
    fs::path sibling = WithSuffix(file, suffix);
    if (!PathExists(sibling)) continue;
    fs::rename(sibling, WithSuffix(broken, suffix), ec);
    if (ec) {
      why = StrFormat("%s could not follow: %s", sibling.string().c_str(), ec.message().c_str());
      return false;
    }
  }
  return true;
}

// Put() uses this to decide whether a write is needed. The kinds must match, so int 1 and float
// 1.0 differ. Floats are compared by their bits: 0.0 and -0.0 count as different, although ==
// calls them equal.
bool SameValue(const std::variant<int32_t, float, std::string>& a,
               const std::variant<int32_t, float, std::string>& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

// The text is fetched before its size, because fetching may convert the value and the size must be
// that of the converted text. The view belongs to the statement and ends with its next step, reset
// or finalize, so callers copy what they keep. The explicit size preserves embedded NUL
// characters.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), static_cast<size_t>(size)};
}

}  // namespace

void Store::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void Store::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Store::Store() = default;
// The statements go before their connection, and the lock goes last, so another process cannot get
// it while this one still has the database open.
Store::~Store() {
  insertRead_.reset();
  upsert_.reset();
  db_.reset();
  ReleaseLock();
}

void Store::ReleaseLock() {
  if (lock_fd_ >= 0) ::close(lock_fd_);  // closing the descriptor drops its lock
  lock_fd_ = -1;
}

const fs::path& Store::File() const { return file_; }

// Pending changes are dropped here, not written; a caller that wants them kept calls Save() first,
// as StartAfresh() does. The lock is released only after the connection is closed.
void Store::Close() {
  insertRead_.reset();
  upsert_.reset();
  db_.reset();
  ReleaseLock();
  held_elsewhere_ = false;
  values_.clear();
  dirty_.clear();
  read_.clear();
  readDirty_.clear();
  file_.clear();
  file_wanted_ = false;
}

// Close() leaves file_wanted_ false, which Save() reads as "in memory by choice" and so reports
// success without writing.
void Store::OpenInMemory() { Close(); }

// True means a file is open, even if it is a fresh one that replaced a damaged file. False leaves
// an empty store working in memory with file_wanted_ set, so a later Save() with pending changes
// reports failure. When connecting fails after the lock was taken, the lock stays held until
// Close() or destruction.
bool Store::Open(const fs::path& file) {
  Close();
  file_ = file;
  file_wanted_ = true;
  const std::string name = file.string();

  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      Log::Errorf("store: cannot create the folder of %s (%s); saved state is kept in memory only", name.c_str(),
                  ec.message().c_str());
      return false;
    }
  }

  // One process at a time: two copies of the game on one save would each overwrite what the
  // other committed. flock() locks belong to the open file, so the OS releases them whenever the
  // process ends, a SIGKILL included; there is never a stale lock to clean up.
  const fs::path lock_file = WithSuffix(file, ".lock");
  // The lock sits on a file of its own, which MoveAside() does not touch, so it stays in force
  // while the database is renamed and recreated. O_CLOEXEC keeps a program started from this
  // process from inheriting the descriptor and holding the lock on after it is closed here.
  lock_fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock_fd_ < 0) {
    Log::Errorf("store: cannot open the lock file %s (%s); saved state is kept in memory only",
                lock_file.string().c_str(), std::strerror(errno));
    return false;
  }
  // LOCK_NB makes the call return at once with EWOULDBLOCK instead of waiting for the other copy
  // to end.
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because the close() inside ReleaseLock() may change errno.
    const int error = errno;
    ReleaseLock();
    if (error == EWOULDBLOCK) {
      held_elsewhere_ = true;
      Log::Errorf("store: the game is already running on the save %s (another copy holds %s); left it as it is",
                  name.c_str(), lock_file.string().c_str());
    } else {
      Log::Errorf("store: cannot lock %s (%s); saved state is kept in memory only", lock_file.string().c_str(),
                  std::strerror(error));
    }
    return false;
  }

  // Must be asked before Connect(), which can create the file. It separates a damaged save from
  // one that could not be created.
  const bool existed = PathExists(file);
  std::string why;
  ConnectStatus status = Connect(file, why);
  if (status == ConnectStatus::Ok) {
    Log::Infof("store: opened %s (%zu keys)", name.c_str(), values_.size());
    return true;
  }
  if (status == ConnectStatus::NoAccess && existed) {
    Log::Errorf("store: %s cannot be opened (%s); it is not damaged and is left as it is; saved state is kept in "
                "memory only",
                name.c_str(), why.c_str());
    return false;
  }
  if (status == ConnectStatus::Busy) {
    Log::Errorf("store: %s is locked by another process (%s); left it as it is, saved state is kept in memory only",
                name.c_str(), why.c_str());
    return false;
  }
  // There is nothing to move aside here: the file was not there before this call.
  if (!existed) {
    Log::Errorf("store: cannot create %s (%s); saved state is kept in memory only", name.c_str(), why.c_str());
    return false;
  }

  // Only an Unusable file that existed before reaches this point; success, lock conflicts, access
  // problems and failed creation have all returned above.
  fs::path broken = AsideName(file, "broken");
  std::string move_why;
  if (!MoveAside(file, broken, move_why)) {
    Log::Errorf("store: %s is unusable (%s) and could not be moved aside to %s (%s); saved state is kept in memory only",
                name.c_str(), why.c_str(), broken.string().c_str(), move_why.c_str());
    return false;
  }
  Log::Errorf("store: %s is unusable (%s); moved it aside to %s and started a fresh empty store", name.c_str(),
              why.c_str(), broken.string().c_str());

  // The old name is free now, so this creates an empty database. It is tried once; a second
  // failure leaves the store in memory.
  std::string fresh_why;
  if (Connect(file, fresh_why) != ConnectStatus::Ok) {
    Log::Errorf("store: cannot create a fresh %s (%s); saved state is kept in memory only", name.c_str(),
                fresh_why.c_str());
    return false;
  }
  return true;
}

// Returns where the old save went, or an empty path when no file was set aside.
fs::path Store::StartAfresh() {
  if (!db_) {
    if (!file_wanted_) {  // in memory by choice: a fresh start is an empty table
      values_.clear();
      dirty_.clear();
    }
    return {};
  }
  // Writes pending changes first so that the save set aside contains them; Close() below would
  // drop them.
  Save();
  // A copy, because Close() clears file_.
  const fs::path file = file_;
  const fs::path aside = AsideName(file, "ended");
  // The connection has to be closed before the rename, so that SQLite is not working on a file
  // whose name changes. This also gives up the lock, which Open() takes again.
  Close();
  std::string why;
  if (!MoveAside(file, aside, why)) {
    Log::Errorf("store: could not keep %s aside as %s (%s); it stays the save", file.string().c_str(),
                aside.string().c_str(), why.c_str());
    Open(file);
    return {};
  }
  Log::Infof("store: kept the old save aside as %s; a fresh one starts at %s", aside.string().c_str(),
             file.string().c_str());
  Open(file);
  return aside;
}

// Everything is built in local variables and moved into the members only at the end, so a failure
// at any step leaves the members as they were. `db` is declared before the statements and is
// therefore destroyed after them. On failure `why` holds the reason.
Store::ConnectStatus Store::Connect(const fs::path& file, std::string& why) {
  if (PathExists(file)) {
    // Asked before opening, because SQLite opens a write-protected file read-only without an
    // error, and the problem would only show at a later write.
    why = AccessProblem(file);
    if (!why.empty()) return ConnectStatus::NoAccess;
  }
  if (!LooksLikeDatabase(file, why)) return ConnectStatus::Unusable;

  auto fail = [&why](sqlite3* db, int rc) {
    why = ErrorText(db, rc);
    if (IsLockError(rc)) return ConnectStatus::Busy;
    return IsAccessError(rc) ? ConnectStatus::NoAccess : ConnectStatus::Unusable;
  };

  sqlite3* raw_db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite can hand back a handle even when opening fails, so it is owned before rc is looked at;
  // the error text is read from it and it still gets closed.
  std::unique_ptr<sqlite3, CloseDatabase> db(raw_db);
  if (rc != SQLITE_OK) return fail(db.get(), rc);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  {
    // This block finalizes the check before the setup below runs. Only the first row is read, so
    // the statement would otherwise remain an unfinished read on the database.
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> check(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    // Catches a failed prepare as well as a failed step, since the step runs only after a good
    // prepare.
    if (rc != SQLITE_ROW) {
      ConnectStatus status = fail(db.get(), rc);
      if (status == ConnectStatus::Unusable) why = "integrity check failed: " + why;
      return status;
    }
    // The first row is "ok", or the first of the problems found.
    std::string_view verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
      why = "integrity check failed: " + OneLine(std::string(verdict));
      return ConnectStatus::Unusable;
    }
  }

  // Runs on each connect: synchronous is a setting of the connection, not of the file, and IF NOT
  // EXISTS leaves present tables alone while adding a missing one.
  rc = sqlite3_exec(db.get(), kSetupSql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(db.get(), rc);

  sqlite3_stmt* raw_upsert = nullptr;
  // The statement is kept for the life of the connection and reused for each changed key.
  // Preparing it here also makes a prefs table without the expected columns fail now and not at
  // the first Save().
  rc = sqlite3_prepare_v3(db.get(), kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &raw_upsert, nullptr);
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> upsert(raw_upsert);
  if (rc != SQLITE_OK) return fail(db.get(), rc);

  sqlite3_stmt* raw_select = nullptr;
  rc = sqlite3_prepare_v2(db.get(), kSelectSql, -1, &raw_select, nullptr);
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> select(raw_select);
  if (rc != SQLITE_OK) return fail(db.get(), rc);

  const std::string name = file.string();
  Table loaded;
  // A bad row costs only its own key: it is logged and left out of memory, while the row stays in
  // the file until that key is set and saved again.
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key(ColumnText(select.get(), 0));
    sqlite3_int64 kind = sqlite3_column_int64(select.get(), 1);
    // The type is read before the value, because the value calls may convert the column and the
    // type is then undefined.
    int type = sqlite3_column_type(select.get(), 2);
    auto skip = [&](const char* reason) {
      Log::Warningf("store: skipping key '%.*s' in %s: %s", static_cast<int>(key.size()), key.data(), name.c_str(),
                    reason);
    };
    if (type == SQLITE_NULL) {
      skip("it has no value");
    } else if (kind == kKindInt) {
      sqlite3_int64 v = sqlite3_column_int64(select.get(), 2);
      // The type test is needed because SQLite would turn text such as "abc" into 0. The range
      // test rejects 2147483648, one more than an int32_t holds, where the cast would change the
      // value.
      if (type != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        skip("its value is not a 32-bit integer");
      else
        loaded.insert_or_assign(std::move(key), static_cast<int32_t>(v));
    } else if (kind == kKindFloat) {
      // A whole number is accepted too: a stored 3 is read as 3.0. Infinities are let through
      // before FloatFrom() is asked; for other values it decides whether the key is kept.
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
        skip("its value is not a number");
      else if (const double d = sqlite3_column_double(select.get(), 2); std::isinf(d) || FloatFrom(d))
        loaded.insert_or_assign(std::move(key), static_cast<float>(d));  // infinities stay infinite
      else
        skip("its value does not fit a float");
    } else if (kind == kKindText) {
      if (type != SQLITE_TEXT)
        skip("its value is not text");
      else
        loaded.insert_or_assign(std::move(key), std::string(ColumnText(select.get(), 2)));
    } else {
      skip("its kind is unknown");
    }
  }
  // The loop stops at the first code that is not a row. Anything but SQLITE_DONE is an error
  // part-way, and the half-filled table is discarded.
  if (rc != SQLITE_DONE) return fail(db.get(), rc);
  select.reset();

  sqlite3_stmt* raw_insert_read = nullptr;
  rc = sqlite3_prepare_v3(db.get(), kInsertReadSql, -1, SQLITE_PREPARE_PERSISTENT, &raw_insert_read, nullptr);
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> insert_read(raw_insert_read);
  if (rc != SQLITE_OK) return fail(db.get(), rc);
  sqlite3_stmt* raw_select_read = nullptr;
  rc = sqlite3_prepare_v2(db.get(), kSelectReadSql, -1, &raw_select_read, nullptr);
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> select_read(raw_select_read);
  if (rc != SQLITE_OK) return fail(db.get(), rc);
  ReadSet read;
  while ((rc = sqlite3_step(select_read.get())) == SQLITE_ROW)
    read.emplace(std::string(ColumnText(select_read.get(), 0)), std::string(ColumnText(select_read.get(), 1)));
  if (rc != SQLITE_DONE) return fail(db.get(), rc);
  select_read.reset();

  // Nothing below can fail. The loaded values match the file, so both sets of pending changes
  // start empty.
  db_ = std::move(db);
  upsert_ = std::move(upsert);
  insertRead_ = std::move(insert_read);
  values_ = std::move(loaded);
  dirty_.clear();
  read_ = std::move(read);
  readDirty_.clear();
  return ConnectStatus::Ok;
}

// Returns true when nothing is pending, whether or not a file is open. After a failure the pending
// sets are unchanged, so the next call tries all of them again.
bool Store::Save() {
  if (dirty_.empty() && readDirty_.empty()) return true;
  const std::string name = file_.string();
  if (!db_) {
    if (!file_wanted_) {  // deliberately in memory: there is nothing to write to
      dirty_.clear();
      readDirty_.clear();
      return true;
    }
    Log::Errorf("store: cannot save %zu changes: %s could not be opened, they are kept in memory only", dirty_.size(),
                name.c_str());
    save_failed_ = true;
    return false;
  }

  sqlite3* db = db_.get();
  sqlite3_stmt* upsert = upsert_.get();
  // The error text is taken first, since the resets and the rollback can replace it. Autocommit is
  // off only inside a transaction; the test skips ROLLBACK when BEGIN failed or SQLite has already
  // rolled back by itself.
  auto fail = [&](int rc) {
    std::string why = ErrorText(db, rc);
    sqlite3_reset(upsert);
    sqlite3_reset(insertRead_.get());
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Errorf("store: could not save %zu changes to %s (%s); they stay pending", dirty_.size(), name.c_str(),
                why.c_str());
    save_failed_ = true;
    return false;
  };

  // IMMEDIATE takes the write lock at once, so a conflict with another connection shows here,
  // after the busy timeout, and not halfway through the rows.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  for (const std::string& key : dirty_) {
    // at() cannot miss: Put() enters a key in values_ before dirty_, and single keys are not
    // removed from values_.
    const Value& value = values_.at(key);
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int64(upsert, 2, kKindInt);
      sqlite3_bind_int64(upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_int64(upsert, 2, kKindFloat);
      // Each float fits a double exactly, so the cast back in Connect() returns the same number.
      sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_int64(upsert, 2, kKindText);
      sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    rc = sqlite3_step(upsert);
    if (rc != SQLITE_DONE) return fail(rc);
    // A statement that has been stepped must be reset before it takes new bindings. The old
    // bindings survive the reset, but each round sets all three again.
    sqlite3_reset(upsert);
  }
  // Frees the copies of the last key and value, which the long-lived statement would otherwise
  // hold until the next Save().
  sqlite3_clear_bindings(upsert);
  sqlite3_stmt* insert_read = insertRead_.get();
  for (const auto& [dialogue, line] : readDirty_) {
    sqlite3_bind_text64(insert_read, 1, dialogue.data(), dialogue.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_text64(insert_read, 2, line.data(), line.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    rc = sqlite3_step(insert_read);
    if (rc != SQLITE_DONE) return fail(rc);
    sqlite3_reset(insert_read);
  }
  sqlite3_clear_bindings(insert_read);
  rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // A failed COMMIT can leave the transaction open; fail() then rolls it back.
  if (rc != SQLITE_OK) return fail(rc);
  dirty_.clear();
  readDirty_.clear();
#ifdef __EMSCRIPTEN__
  // In the browser the file lives in memory and the page copies it to IndexedDB after each
  // commit (web/shell/kavel-page.js).
  EM_ASM({ if (Module["kavelCommitted"]) Module["kavelCommitted"](); });
#endif
  return true;
}

bool Store::HasPendingWrites() const { return !dirty_.empty() || !readDirty_.empty(); }

bool Store::IsLineRead(std::string_view dialogue, std::string_view line) const {
  return read_.count(std::pair<std::string, std::string>(dialogue, line)) != 0;
}

// Only a pair that is new to read_ is queued. It stays in read_ after Save(), so marking the same
// line again causes no further write.
void Store::MarkLineRead(std::string_view dialogue, std::string_view line) {
  auto [it, added] = read_.emplace(std::string(dialogue), std::string(line));
  if (added) readDirty_.insert(*it);
}

// Points into values_, so the result is for immediate use; null means the key is absent.
const Store::Value* Store::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// The kinds are not converted: a key that holds the float 2.0 gives the fallback here, just like a
// missing key.
int32_t Store::GetInt(std::string_view key, int32_t fallback) const {
  const Value* value = Find(key);
  const int32_t* i = value != nullptr ? std::get_if<int32_t>(value) : nullptr;
  return i != nullptr ? *i : fallback;
}

// Both limits are included. With 0 to 10, a stored 10 is returned, while 12 or a value of another
// kind is logged and gives the fallback. A missing key gives the fallback without a message. The
// fallback itself is not checked against the range.
int32_t Store::GetIntInRange(std::string_view key, int32_t min, int32_t max, int32_t fallback) const {
  const Value* value = Find(key);
  if (value == nullptr) return fallback;
  const int32_t* i = std::get_if<int32_t>(value);
  if (i != nullptr && *i >= min && *i <= max) return *i;
  // Said once per key and value: the same bad value is read again every frame some readers run.
  std::string shown = i != nullptr                     ? std::to_string(*i)
                      : std::get_if<float>(value) != nullptr ? "the decimal " + std::to_string(*std::get_if<float>(value))
                                                       : "the text '" + *std::get_if<std::string>(value) + "'";
  std::string said = std::string(key) + "=" + shown;
  if (warned_.insert(said).second)
    Log::Warningf("store: '%.*s' holds %s, not a whole number from %d to %d; read as %d",
                  static_cast<int>(key.size()), key.data(), shown.c_str(), min, max, fallback);
  return fallback;
}

float Store::GetFloat(std::string_view key, float fallback) const {
  const Value* value = Find(key);
  const float* f = value != nullptr ? std::get_if<float>(value) : nullptr;
  return f != nullptr ? *f : fallback;
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
  const Value* value = Find(key);
  const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return text != nullptr ? *text : std::string(fallback);
}

// True for a value of any kind, so GetInt() may still return its fallback for a key that exists.
bool Store::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// Setting the value a key already has marks nothing, so it causes no write. A key changed several
// times before Save() is written once, with its last value; going from 1 to 2 and back to 1 still
// leaves it marked.
void Store::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (SameValue(it->second, value)) {
    return;
  } else {
    it->second = std::move(value);
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Store::SetInt(std::string_view key, int32_t value) { Put(key, value); }

void Store::SetFloat(std::string_view key, float value) {
  // Connect() skips rows without a value, so a NaN written as NULL would lose the key at the next
  // load. Infinities are stored.
  if (std::isnan(value)) {
    Log::Warningf("store: not storing NaN in key '%.*s' (SQLite keeps NaN as NULL); the key keeps its value",
                  static_cast<int>(key.size()), key.data());
    return;
  }
  Put(key, value);
}

void Store::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

std::vector<Store::Entry> Store::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    // Starts as an int entry with zero and empty fields; only the field that matches the kind is
    // filled in. The entries are copies, so later changes to the store do not reach them.
    Entry entry{key, Kind::Int, 0, 0.0f, {}};
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      entry.i = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      entry.kind = Kind::Float;
      entry.f = *f;
    } else {
      entry.kind = Kind::Text;
      entry.text = std::get<std::string>(value);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace engine
