/*
 * Runs the saved-state store against real SQLite files in a temporary folder made for each fixture
 * test. A typical test writes through one Store, lets it go at the end of a scope or with
 * OpenInMemory(), then opens the same file again and compares. That order matters, because an open
 * store holds its save exclusively and a second Open() on it is refused. What reached the disk is
 * checked from outside the store, through a separate SQLite connection or the raw bytes, and
 * captured log lines show what the player would be told. Failures are provoked by exclusive
 * transactions, damaged bytes, removed permissions and forked children that are killed.
 */
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <bit>
#include <cctype>
#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing the result with known
// non-empty bytes also proves that the file exists.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The parent folder must already exist: a stream that fails to open
// drops the bytes without any error here.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Deterministic bytes that are not a database.
std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  // A fixed seed and arithmetic that wraps at 32 bits give the same bytes in each run. The top
  // byte is taken because the low bits of such a generator repeat quickly. The first byte comes
  // out as 0xD3, whereas a SQLite file begins with the text "SQLite format 3".
  uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

// A second, independent connection to a database file, for looking at what the store wrote
// and for holding locks against it.
class RawDb {
 public:
  // The parent folder must exist, but the file need not, so a test can build a database by hand
  // before the store sees it. EXPECT is used because ASSERT returns from the function, which a
  // constructor does not allow. SQLite usually hands out a handle even when opening fails, so it
  // is owned in either case.
  explicit RawDb(const fs::path& file) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    db_.reset(raw);
  }
  // A failed ASSERT leaves only this method and the calling test runs on. A transaction begun here
  // stays open between calls, which is how the tests hold a lock over the store's own calls.
  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_.get());
  }
  // Every row of the query, columns joined with '|' as the sqlite3 shell prints them.
  std::vector<std::string> Rows(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr), SQLITE_OK) << sqlite3_errmsg(db_.get());
    // Owning the statement here finalizes it before the connection closes; sqlite3_close refuses
    // while a statement is still alive. After a failed prepare the pointer is null, stepping it
    // yields no row, and the result is empty.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    std::vector<std::string> rows;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
      std::string row;
      for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
        if (column > 0) row += '|';
        // SQLite converts numbers to text here, so an integer 120 arrives as "120". NULL gives a
        // null pointer and adds nothing, which makes it look like empty text in the joined row;
        // the queries ask for typeof(value) where the type matters.
        const unsigned char* text = sqlite3_column_text(statement.get(), column);
        if (text != nullptr) row += reinterpret_cast<const char*>(text);
      }
      rows.push_back(row);
    }
    return rows;
  }

 private:
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};

// Formats local time the way the store stamps the files it moves aside. The test that occupies
// such names in advance works only while the two formats agree.
std::string LocalStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// "prefs.db.broken-YYYYMMDD-HHMMSS" with nothing after it.
bool IsTimestampedName(std::string_view name) {
  constexpr std::string_view kPrefix = "prefs.db.broken-";
  constexpr std::string_view kShape = "dddddddd-dddddd";
  // The length test comes first so that the loop below stays inside the name. It also rejects a
  // counter: the prefix has 16 characters and the shape 15, so a good name has 31, while one
  // ending in "-2" has 33.
  if (!name.starts_with(kPrefix) || name.size() != kPrefix.size() + kShape.size()) return false;
  name.remove_prefix(kPrefix.size());
  // A 'd' in the shape stands for any digit and every other character for itself. The cast is
  // needed because isdigit is undefined for negative char values.
  for (size_t i = 0; i < kShape.size(); ++i)
    if (kShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != kShape[i]) return false;
  return true;
}

// Gives each test its own folder, so that locks, leftovers and broken files of one test cannot
// reach another.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kavel-store-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer; only afterwards
    // does the pattern hold the real path. A failure here keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The "save" folder is deliberately not created: Open() has to make it. Tests that write files
    // by hand first must create it themselves.
    file_ = dir_ / "save" / "prefs.db";
  }
  void TearDown() override {
    // Passing an error code keeps a failed cleanup from throwing. Stores local to the test body
    // are already destroyed by now.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Names in the save folder that the store made by moving a broken file aside, sorted.
  std::vector<std::string> BrokenNames() const {
    // Moved siblings such as "-journal" and "-wal" carry the same ".broken-" part and are listed
    // too. The save folder must exist, since iterating a missing one throws.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
      if (entry.path().filename().string().find(".broken-") != std::string::npos)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(StoreTest, WritesAreReadableAtOnceAndOnlyAsTheirOwnKind) {
  struct Case {
    const char* name;
    std::function<void(Store&)> write;
    bool has_key;
    int32_t want_int;
    float want_float;
    std::string want_text;
  };
  // None of the cases writes these fallbacks, so a getter that gave up can be told from one that
  // converted the value. After SetInt("k", 42), GetFloat must give -7.5 and not 42.0.
  constexpr int32_t kIntFallback = -7;
  constexpr float kFloatFallback = -7.5f;
  const std::string kTextFallback = "fallback";
  // Each row runs one write, then asks all three getters. Only the getter of the kind written last
  // may see the value. The text "42" must not be read as a number, and stored empty text must come
  // back empty, not as the fallback.
  const std::vector<Case> cases = {
      {"int", [](Store& s) { s.SetInt("k", 42); }, true, 42, kFloatFallback, kTextFallback},
      {"float", [](Store& s) { s.SetFloat("k", 2.5f); }, true, kIntFallback, 2.5f, kTextFallback},
      {"text that looks like a number", [](Store& s) { s.SetString("k", "42"); }, true, kIntFallback,
       kFloatFallback, "42"},
      {"empty text", [](Store& s) { s.SetString("k", ""); }, true, kIntFallback, kFloatFallback, ""},
      {"int replaced by text",
       [](Store& s) {
         s.SetInt("k", 1);
         s.SetString("k", "one");
       },
       true, kIntFallback, kFloatFallback, "one"},
      {"text replaced by float",
       [](Store& s) {
         s.SetString("k", "x");
         s.SetFloat("k", -1.25f);
       },
       true, kIntFallback, -1.25f, kTextFallback},
      {"float replaced by int",
       [](Store& s) {
         s.SetFloat("k", 3.0f);
         s.SetInt("k", 3);
       },
       true, 3, kFloatFallback, kTextFallback},
      {"other key only", [](Store& s) { s.SetInt("other", 5); }, false, kIntFallback, kFloatFallback, kTextFallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each pass: its destruction releases the hold on the file, without which the
    // next Open() would be refused.
    Store store;
    ASSERT_TRUE(store.Open(file_));
    c.write(store);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.HasKey("k"), c.has_key);
    EXPECT_EQ(store.GetInt("k", kIntFallback), c.want_int);
    EXPECT_EQ(store.GetFloat("k", kFloatFallback), c.want_float);
    EXPECT_EQ(store.GetString("k", kTextFallback), c.want_text);
    // Nothing was saved, so the next case starts from an empty file again.
  }
}

TEST_F(StoreTest, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
  {
    Store store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_EQ(store.File(), file_);
    store.SetInt("coins", 120);
    store.SetFloat("volume", 0.75f);
    store.SetString("name", "Kaveh");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasPendingWrites());

    store.SetInt("coins", 120);  // the value it already holds
    EXPECT_FALSE(store.HasPendingWrites());

    // Neither of these two writes is saved, so the file must still hold 120 for "coins" and no
    // "unsaved" key after the scope ends.
    store.SetInt("coins", 5);
    store.SetInt("unsaved", 1);
    EXPECT_TRUE(store.HasPendingWrites());
  }  // destroyed without Save()

  Store store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_FALSE(store.HasPendingWrites());
  // Entries come sorted by key, not in the order of writing: "name" precedes "volume" although it
  // was set later.
  std::vector<Store::Entry> entries = store.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "coins");
  EXPECT_EQ(entries[0].kind, Store::Kind::Int);
  EXPECT_EQ(entries[0].i, 120);
  EXPECT_EQ(entries[1].key, "name");
  EXPECT_EQ(entries[1].kind, Store::Kind::Text);
  EXPECT_EQ(entries[1].text, "Kaveh");
  EXPECT_EQ(entries[2].key, "volume");
  EXPECT_EQ(entries[2].kind, Store::Kind::Float);
  EXPECT_EQ(entries[2].f, 0.75f);
  EXPECT_FALSE(store.HasKey("unsaved"));

  // The file is plain SQLite with natural value types, readable from the sqlite3 shell.
  RawDb raw(file_);
  EXPECT_EQ(raw.Rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"coins|0|integer|120", "name|2|text|Kaveh", "volume|1|real|0.75"}));
}

TEST_F(StoreTest, FailedSaveKeepsWritesPendingUntilASaveSucceeds) {
  Store store;
  ASSERT_TRUE(store.Open(file_));
  store.SetInt("day", 3);
  {
    RawDb other(file_);
    // The store is already open at this point, so the exclusive transaction hits the commit and
    // not the opening. It must be rolled back before the next Save() can succeed.
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains(file_.string()));
    other.Exec("ROLLBACK");
  }
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_EQ(store.GetInt("day"), 3);

  // Changes a key whose earlier write is still pending. The retry has to write the latest value,
  // 4, and not the 3 that failed to commit.
  store.SetInt("day", 4);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasPendingWrites());

  store.OpenInMemory();  // lets go of the save
  Store reopened;
  ASSERT_TRUE(reopened.Open(file_));
  EXPECT_EQ(reopened.GetInt("day"), 4);
}

TEST_F(StoreTest, SavedStateSurvivesTheProcessBeingKilled) {
  constexpr int kKeys = 200;
  // The fork happens before any store is open, because SQLite connections must not be carried into
  // a child process.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  // Each exit code names the step that failed: 1 opening, 2 the first save, 3 the second save, 4 a
  // kill that did not take effect. _exit keeps the child from running on into the rest of the test
  // program.
  if (child == 0) {
    Log::SetQuiet(true);
    Store store;
    if (!store.Open(file_)) _exit(1);
    for (int i = 0; i < kKeys / 2; ++i) store.SetInt("key" + std::to_string(i), i);
    if (!store.Save()) _exit(2);
    for (int i = kKeys / 2; i < kKeys; ++i) store.SetString("key" + std::to_string(i), "text " + std::to_string(i));
    store.SetFloat("last", 9.5f);
    if (!store.Save()) _exit(3);
    // SIGKILL cannot be caught, so no destructor or exit handler runs. Whatever the parent finds
    // was put in the file by the two Save() calls alone.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  {
    RawDb raw(file_);
    EXPECT_EQ(raw.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  }
  LogCapture log;
  Store store;
  ASSERT_TRUE(store.Open(file_));
  // An error here would mean that the file was taken for damaged or still held after the kill.
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(store.Entries().size(), static_cast<size_t>(kKeys + 1));
  // The fallback of -1 matters for key0, which holds 0: with the default fallback a lost key would
  // look the same as a saved one.
  for (int i = 0; i < kKeys / 2; ++i) EXPECT_EQ(store.GetInt("key" + std::to_string(i), -1), i);
  for (int i = kKeys / 2; i < kKeys; ++i) EXPECT_EQ(store.GetString("key" + std::to_string(i)), "text " + std::to_string(i));
  EXPECT_EQ(store.GetFloat("last"), 9.5f);
}

TEST_F(StoreTest, BrokenFileIsMovedAsideUntouchedAndAFreshStoreWorks) {
  // A real database large enough to span many pages, to cut short below.
  const fs::path source = dir_ / "source.db";
  {
    Store store;
    ASSERT_TRUE(store.Open(source));
    // 300 texts of 200 bytes make 60,000 bytes of text, enough to fill well over four pages of
    // 4096 bytes.
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    ASSERT_TRUE(store.Save());
  }
  const std::string database = ReadBytes(source);
  // Four pages of 4096 bytes take 16384, so the file must be longer than that for a fifth page to
  // exist and be damaged below.
  ASSERT_GT(database.size(), 16384u);
  // Overwrites the cell pointers of the fifth page: readable, but the integrity check lists it.
  std::string damaged = database;
  // The fifth page starts at 4 * 4096 = 16384 and its first 8 bytes, the page header, are left
  // alone. Four bytes replace four, so the file keeps its length; the two 2-byte pointers become
  // 65535, far outside a 4096-byte page.
  damaged.replace(4 * 4096 + 8, 4, "\xff\xff\xff\xff");

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The reason tells the two kinds of damage apart. Garbage lacks the SQLite header, while the cut
  // and damaged files keep it and fail only at the integrity check. A file cut to 100 bytes still
  // has the complete SQLite file header, but none of the first page's content.
  const std::vector<Case> cases = {
      {"garbage", Garbage(5000), "not a SQLite database"},
      {"short garbage", "hello", "not a SQLite database"},
      {"database cut in half", database.substr(0, database.size() / 2), "integrity check failed"},
      {"database cut inside its first page", database.substr(0, 100), "integrity check failed"},
      {"database with a damaged page", damaged, "On tree page 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's files. Otherwise two cases within the same second would want the
    // same name, and the second would get a "-2" that IsTimestampedName rejects.
    fs::remove_all(file_.parent_path());
    fs::create_directories(file_.parent_path());
    WriteBytes(file_, c.bytes);

    LogCapture log;
    Store store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_TRUE(store.Entries().empty());

    std::vector<std::string> broken = BrokenNames();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(IsTimestampedName(broken[0])) << broken[0];
    const fs::path moved = file_.parent_path() / broken[0];
    EXPECT_EQ(ReadBytes(moved), c.bytes);

    // Must be an ASSERT: the search below dereferences its result, which is valid only if an error
    // line exists.
    ASSERT_EQ(log.ErrorCount(), 1);
    const std::string& line =
        std::find_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) { return l.level == LogLevel::Error; })
            ->text;
    EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
    EXPECT_NE(line.find(moved.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // The integrity check can report several lines of text, yet the log entry has to stay on one.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;

    store.SetInt("after", 1);
    ASSERT_TRUE(store.Save());
    store.OpenInMemory();
    Store reopened;
    ASSERT_TRUE(reopened.Open(file_));
    EXPECT_EQ(reopened.GetInt("after"), 1);
    // Compared again after the fresh store has saved, to show that later writes do not touch the
    // file kept aside.
    EXPECT_EQ(ReadBytes(moved), c.bytes);
  }
}

TEST_F(StoreTest, MovingAsideTakesSiblingsAlongAndNeverReusesAName) {
  fs::create_directories(file_.parent_path());
  const std::string db_bytes = Garbage(3000);
  const std::string journal_bytes = "journal bytes";
  const std::string wal_bytes = "wal bytes";
  WriteBytes(file_, db_bytes);
  WriteBytes(file_.string() + "-journal", journal_bytes);
  WriteBytes(file_.string() + "-wal", wal_bytes);

  // Earlier broken files under every name this minute could produce.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> earlier;
  // Covers one second back to sixty ahead, 62 names in all, because the clock may move on before
  // Open() picks its stamp. Whichever second it picks is taken, so the store has to add a counter.
  for (std::time_t t = now - 1; t <= now + 60; ++t) {
    earlier.push_back(file_.string() + ".broken-" + LocalStamp(t));
    WriteBytes(earlier.back(), "earlier");
  }

  LogCapture log;
  Store store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(log.ErrorCount(), 1);

  for (const fs::path& path : earlier) EXPECT_EQ(ReadBytes(path), "earlier") << path;
  std::vector<std::string> moved;
  // Finds the moved database alone: its siblings end in "-journal" or "-wal", and the names made
  // above end in six digits.
  for (const std::string& name : BrokenNames())
    if (name.ends_with("-2")) moved.push_back(name);
  ASSERT_EQ(moved.size(), 1u);
  const std::string broken = (file_.parent_path() / moved[0]).string();
  EXPECT_EQ(ReadBytes(broken), db_bytes);
  EXPECT_EQ(ReadBytes(broken + "-journal"), journal_bytes);
  EXPECT_EQ(ReadBytes(broken + "-wal"), wal_bytes);
  EXPECT_FALSE(fs::exists(broken + "-shm"));
  // A journal or log left beside the new database could be applied to it by SQLite, so siblings
  // have to leave together with their file.
  EXPECT_FALSE(fs::exists(file_.string() + "-wal"));
  EXPECT_EQ(BrokenNames().size(), earlier.size() + 3);  // the -2 file and its two siblings
}

TEST_F(StoreTest, FileLockedByAnotherConnectionIsLeftInPlace) {
  {
    Store store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("day", 7);
    ASSERT_TRUE(store.Save());
  }
  // Read before the other connection takes its lock, and again only after the rollback. On POSIX
  // systems, closing any descriptor of a file drops the fcntl locks the process has on it, so
  // reading the bytes in between could release the lock under test.
  const std::string before = ReadBytes(file_);
  RawDb other(file_);
  other.Exec("BEGIN EXCLUSIVE");

  LogCapture log;
  Store store;
  // The earlier store is closed, so its lock file is free and it is SQLite's own lock that refuses
  // the opening. A busy file is not a damaged one, hence no broken name below.
  EXPECT_FALSE(store.Open(file_));
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.Contains("locked"));
  EXPECT_TRUE(BrokenNames().empty());
  other.Exec("ROLLBACK");
  EXPECT_EQ(ReadBytes(file_), before);

  // It still works, in memory only, and does not pretend to save.
  store.SetInt("day", 8);
  EXPECT_EQ(store.GetInt("day"), 8);
  // A store that fell back to memory reports failure and keeps its writes pending, unlike one put
  // in memory by OpenInMemory(), whose Save() succeeds.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasPendingWrites());
}

TEST_F(StoreTest, AnOpenSaveIsHeldAgainstASecondStoreUntilItCloses) {
  // Held by pointer so that it can be closed in the middle of the test. Both stores live in one
  // process, so the lock must conflict there too; fcntl record locks, which belong to the process
  // as a whole, would not.
  auto first = std::make_unique<Store>();
  ASSERT_TRUE(first->Open(file_));
  first->SetInt("coins", 5);
  ASSERT_TRUE(first->Save());
  const std::string before = ReadBytes(file_);

  {
    LogCapture log;
    Store second;
    EXPECT_FALSE(second.Open(file_));
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_TRUE(log.Contains("already running")) << "says why";
    EXPECT_TRUE(log.Contains(file_.string())) << "and where";
    EXPECT_TRUE(second.Entries().empty()) << "reads nothing of the other copy's save";
    second.SetInt("coins", 900);
    EXPECT_FALSE(second.Save()) << "and never writes to it";
  }
  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_TRUE(BrokenNames().empty());

  first.reset();
  Store third;
  ASSERT_TRUE(third.Open(file_));
  EXPECT_FALSE(third.HeldElsewhere());
  EXPECT_EQ(third.GetInt("coins"), 5);
}

TEST_F(StoreTest, AKilledProcessLeavesNoLockBehind) {
  // The pipe orders the two processes: the parent tries the file only after the child has reported
  // that its own Open() is done.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log::SetQuiet(true);
    Store store;
    char ok = store.Open(file_) ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    pause();  // holds the save until killed
    _exit(0);
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read below
  // return 0 instead of waiting forever.
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 'y');
  {
    LogCapture log;
    Store meanwhile;
    EXPECT_FALSE(meanwhile.Open(file_));
    EXPECT_TRUE(meanwhile.HeldElsewhere()) << "held by the other process";
  }
  kill(child, SIGKILL);
  int status = 0;
  // kill() only sends the signal. Waiting for the child makes sure that it has ended and its lock
  // is gone before the next Open().
  ASSERT_EQ(waitpid(child, &status, 0), child);
  Store after;
  EXPECT_TRUE(after.Open(file_));
  EXPECT_FALSE(after.HeldElsewhere());
}

// A save this process may not read is not damaged: it stays where it is, untouched, and the log
// says what is wrong and where. Root may read anything, so as root the store is opened by a child
// that has become an ordinary user.
TEST_F(StoreTest, ASaveThatMayNotBeReadIsLeftWhereItIs) {
  {
    Store store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("coins", 4321);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadBytes(file_);
  // mkdtemp creates the folder for its owner only, so without this the child, as another user,
  // could not even reach the save.
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(file_.parent_path(), fs::perms::all);  // the folder itself may be written
  // The lock file belongs to the parent's user and might be refused to the child first. Without
  // it, the save itself is the one thing the child is denied.
  std::remove((file_.string() + ".lock").c_str());
  fs::permissions(file_, fs::perms::none);

  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    close(report[0]);
    // The group has to change first, since a process that has given up root may no longer change
    // it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::string lines;
    {
      LogCapture log;
      Store store;
      bool opened = store.Open(file_);
      for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) lines += line.text + "\n";
      // The child's log capture and test results are invisible to the parent, so the outcome
      // travels as text: the verdict on the first line, then the error lines.
      lines = (opened ? "opened\n" : "refused\n") + lines;
    }
    if (write(report[1], lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) _exit(4);
    _exit(0);
  }
  // The loop below ends only when every write end is closed, the parent's own included. The pipe
  // is drained before waitpid, so a child with much to report cannot block on a full pipe.
  close(report[1]);
  std::string lines;
  char buffer[512];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  // The parent may be an ordinary user as well and needs these rights back to read the file and
  // open it again.
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(lines.starts_with("refused\n")) << lines;
  EXPECT_NE(lines.find(file_.string()), std::string::npos) << "where: " << lines;
  EXPECT_NE(lines.find("Permission denied"), std::string::npos) << "what: " << lines;
  EXPECT_NE(lines.find("not damaged"), std::string::npos) << lines;
  EXPECT_TRUE(BrokenNames().empty()) << "not moved aside";
  EXPECT_EQ(ReadBytes(file_), before);
  Store store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("coins"), 4321);
}

TEST_F(StoreTest, UncreatableFileLeavesAWorkingInMemoryStore) {
  fs::create_directories(file_.parent_path());
  // A regular file stands where a folder is needed, so creating the path fails for root too, which
  // a permission would not ensure.
  WriteBytes(file_.parent_path() / "not-a-folder", "x");
  const fs::path impossible = file_.parent_path() / "not-a-folder" / "prefs.db";

  LogCapture log;
  Store store;
  EXPECT_FALSE(store.Open(impossible));
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.Contains("memory only"));
  EXPECT_EQ(ReadBytes(file_.parent_path() / "not-a-folder"), "x");

  store.SetString("name", "Kaveh");
  EXPECT_EQ(store.GetString("name"), "Kaveh");
  EXPECT_FALSE(store.Save());
}

TEST_F(StoreTest, InMemoryStoreSavesWithoutAFile) {
  Store store;
  store.OpenInMemory();
  EXPECT_TRUE(store.File().empty());
  store.SetInt("coins", 3);
  EXPECT_EQ(store.GetInt("coins"), 3);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasPendingWrites());
  // Not even the "save" folder may appear.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(StoreTest, ExtremeNumbersAndPersianTextRoundTrip) {
  const std::vector<int32_t> ints = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, -1};
  // Every float fits a double exactly, so SQLite's REAL can carry them all. The last one is
  // rounded already in the source: 16777217 is 2^24 + 1, which a float holds as 16777216.
  const std::vector<float> floats = {std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     -0.0f,
                                     0.1f,
                                     16777217.0f};
  // The length of 12 counts 6 letters, the zero byte and 5 letters; without it the string would
  // stop at "before". The longest text is far larger than one 4096-byte page.
  const std::vector<std::string> texts = {
      "سلام، کاوه! می‌خواهی بازی کنی؟",  // with a zero-width non-joiner
      "۱۲۳۴۵۶۷۸۹۰ تومان",
      "🍎 سیب",
      "",
      std::string("before\0after", 12),
      std::string(100000, 'x'),
  };
  const std::string persian_key = "بقالی/موجودی";
  {
    Store store;
    ASSERT_TRUE(store.Open(file_));
    for (size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < texts.size(); ++i) store.SetString("text" + std::to_string(i), texts[i]);
    store.SetInt(persian_key, 12);
    ASSERT_TRUE(store.Save());
  }
  Store store;
  ASSERT_TRUE(store.Open(file_));
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("int" + std::to_string(i), 99), ints[i]) << i;
  // Compared bit by bit because == treats -0.0 and 0.0 as equal and would miss a lost sign.
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("float" + std::to_string(i), 99.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << floats[i];
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(store.GetString("text" + std::to_string(i), "?"), texts[i]) << i;
  EXPECT_EQ(store.GetInt(persian_key), 12);
}

TEST_F(StoreTest, NaNIsRefusedAndTheKeyKeepsItsValue) {
  Store store;
  ASSERT_TRUE(store.Open(file_));
  store.SetFloat("speed", 1.5f);
  // Saved first, so that a pending write at the end could come only from one of the refused
  // values.
  ASSERT_TRUE(store.Save());
  LogCapture log;
  store.SetFloat("speed", std::nanf(""));
  store.SetFloat("fresh", std::nanf(""));
  EXPECT_EQ(store.GetFloat("speed"), 1.5f);
  EXPECT_FALSE(store.HasKey("fresh"));
  EXPECT_FALSE(store.HasPendingWrites());
  // One warning for each refused write, and nothing logged as an error.
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(StoreTest, KeysThatLookLikeSqlAreStoredLiterally) {
  std::vector<std::string> keys = {
      "'; DROP TABLE prefs; --", "\"", "'", "a' OR '1'='1", "?1", ":name", "%s%n", "line\nbreak", "", "prefs",
  };
  {
    Store store;
    ASSERT_TRUE(store.Open(file_));
    for (const std::string& key : keys) store.SetString(key, key);
    ASSERT_TRUE(store.Save());
  }
  Store store;
  ASSERT_TRUE(store.Open(file_));
  // Entries() returns keys in plain string order, so sorting the expected list the same way lets
  // the two be compared directly. The empty key comes first.
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> stored;
  for (const Store::Entry& entry : store.Entries()) stored.push_back(entry.key);
  EXPECT_EQ(stored, keys);
  for (const std::string& key : keys) EXPECT_EQ(store.GetString(key, "missing"), key);
}

TEST_F(StoreTest, UnreadableRowsAreSkippedWithAWarningAndKeptInTheFile) {
  fs::create_directories(file_.parent_path());
  {
    RawDb raw(file_);
    // Five of the seven rows do not fit their kind. 4294967296 is 2^32, which narrowing to 32 bits
    // would silently turn into 0. An integer under the float kind is accepted, so 2 reads as 2.0.
    raw.Exec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES ('good', 0, 5), ('unknown kind', 9, 1), ('no value', 0, NULL),"
        " ('too big', 0, 4294967296), ('int as text', 0, '12'), ('text as blob', 2, x'00ff'),"
        " ('float from int', 1, 2);");
  }
  LogCapture log;
  Store store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(log.ErrorCount(), 0);
  for (const char* key : {"unknown kind", "no value", "too big", "int as text", "text as blob"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(key)) << key;
  }
  EXPECT_EQ(store.GetInt("good"), 5);
  EXPECT_EQ(store.GetFloat("float from int"), 2.0f);

  // Writing to a key whose row was skipped replaces that row: the count stays at 7, and the other
  // unreadable rows survive the save.
  store.SetInt("no value", 3);
  ASSERT_TRUE(store.Save());
  RawDb raw(file_);
  EXPECT_EQ(raw.Rows("SELECT count(*) FROM prefs"), std::vector<std::string>{"7"});
  EXPECT_EQ(raw.Rows("SELECT value FROM prefs WHERE key = 'no value'"), std::vector<std::string>{"3"});
}

TEST_F(StoreTest, ReadLinesAreKeptInATableOfTheirOwnAndSurviveReopening) {
  {
    Store store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("coins", 7);
    store.MarkLineRead("trigger_0", "داداش! وایسا!");
    store.MarkLineRead("trigger_0", "هیس! یواش!");
    store.MarkLineRead("trigger_0", "داداش! وایسا!");  // already marked: no second row
    EXPECT_TRUE(store.IsLineRead("trigger_0", "هیس! یواش!")) << "visible at once";
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasPendingWrites());
    store.MarkLineRead("q01_before", "unsaved");
    EXPECT_TRUE(store.HasPendingWrites());
  }  // destroyed without Save()

  Store store;
  ASSERT_TRUE(store.Open(file_));
  struct Case {
    const char* dialogue;
    const char* line;
    bool read;
  };
  // A mark needs both names to match: the same text under trigger_1 is unread, and so is a new
  // text under trigger_0.
  for (const Case c : {Case{"trigger_0", "داداش! وایسا!", true}, Case{"trigger_0", "هیس! یواش!", true},
                       Case{"trigger_0", "یک خط تازه", false}, Case{"trigger_1", "هیس! یواش!", false},
                       Case{"q01_before", "unsaved", false}})
    EXPECT_EQ(store.IsLineRead(c.dialogue, c.line), c.read) << c.dialogue << " / " << c.line;
  EXPECT_EQ(store.Entries().size(), 1u) << "read lines are not keys";
  store.OpenInMemory();

  RawDb raw(file_);
  EXPECT_EQ(raw.Rows("SELECT dialogue, line FROM read_lines ORDER BY line"),
            (std::vector<std::string>{"trigger_0|داداش! وایسا!", "trigger_0|هیس! یواش!"}));
  EXPECT_EQ(raw.Rows("SELECT key FROM prefs"), (std::vector<std::string>{"coins"}));
}

TEST_F(StoreTest, AFailedSaveKeepsReadLinesPendingUntilASaveSucceeds) {
  Store store;
  ASSERT_TRUE(store.Open(file_));
  // No key is written in this test, so the pending state and the successful retry rest on the read
  // mark alone.
  store.MarkLineRead("trigger_0", "line");
  {
    RawDb other(file_);
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    EXPECT_FALSE(store.Save());
    other.Exec("ROLLBACK");
  }
  EXPECT_TRUE(store.HasPendingWrites());
  ASSERT_TRUE(store.Save());
  store.OpenInMemory();
  Store reopened;
  ASSERT_TRUE(reopened.Open(file_));
  EXPECT_TRUE(reopened.IsLineRead("trigger_0", "line"));
}

}  // namespace
}  // namespace engine

// A number read where the game only ever writes a bounded one: outside the bounds, or of another
// kind, it reads as the fallback, and the warning naming it comes once however often it is read.
TEST(StoreRanges, OutOfRangeOrOtherKindsReadAsTheFallbackWithOneWarning) {
  // Each case writes at most one value and reads it with the bounds 0 to 40, both included. The
  // fallback of -1 lies outside them, so it cannot be mistaken for an accepted value. A missing
  // key gives the fallback without a warning.
  struct Case {
    const char* name;
    std::function<void(engine::Store&)> write;
    int32_t read;
    const char* warning;  // empty: none
  } cases[] = {
      {"inside", [](engine::Store& s) { s.SetInt("k", 7); }, 7, ""},
      {"lowest", [](engine::Store& s) { s.SetInt("k", 0); }, 0, ""},
      {"highest", [](engine::Store& s) { s.SetInt("k", 40); }, 40, ""},
      {"missing", [](engine::Store&) {}, -1, ""},
      {"below", [](engine::Store& s) { s.SetInt("k", std::numeric_limits<int32_t>::min()); }, -1,
       "store: 'k' holds -2147483648, not a whole number from 0 to 40; read as -1"},
      {"above", [](engine::Store& s) { s.SetInt("k", 41); }, -1, "store: 'k' holds 41, not a whole number from 0 to 40; read as -1"},
      {"text", [](engine::Store& s) { s.SetString("k", "12"); }, -1, "store: 'k' holds the text '12', not a whole number"},
      {"decimal", [](engine::Store& s) { s.SetFloat("k", 2.5f); }, -1, "store: 'k' holds the decimal 2.5"},
  };
  for (const auto& c : cases) {
    engine::Store store;
    c.write(store);
    // Capturing starts after the write, so only what the two reads log is counted.
    engine::LogCapture log;
    EXPECT_EQ(store.GetIntInRange("k", 0, 40, -1), c.read) << c.name;
    // The same value is read a second time on purpose: the store remembers what it has warned
    // about, and the count below must stay at one.
    EXPECT_EQ(store.GetIntInRange("k", 0, 40, -1), c.read) << c.name;
    int warnings = 0;
    for (const auto& l : log.Lines()) warnings += l.level == engine::LogLevel::Warning;
    // The first character of an empty string is the zero byte, so *c.warning is false exactly for
    // the cases that expect no warning.
    EXPECT_EQ(warnings, *c.warning ? 1 : 0) << c.name;
    if (*c.warning) {
      EXPECT_TRUE(log.Contains(c.warning)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
  }
}
