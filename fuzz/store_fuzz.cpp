// The store's value reading: a save file whose rows come from the input (any key, any kind code,
// a value of any SQLite type: integer, real, text, blob or null), opened as the game opens its
// save, then every key read back. An input starting with "RAW" is written as the file itself,
// bytes and all (a damaged save, moved aside).
//
// Rows: [kind: 1 byte, as a signed number][value type: 1 byte][key length: 1 byte][key]
//       [value: 8 bytes for an integer or real, else 1 length byte and that many bytes].
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/store/store.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavel-store-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) __builtin_trap();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void WriteRows(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) __builtin_trap();
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)", nullptr, nullptr,
               nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  size_t at = 0;
  auto take = [&](size_t n) -> const uint8_t* {
    if (size - at < n) return nullptr;
    const uint8_t* p = data + at;
    at += n;
    return p;
  };
  while (at < size) {
    const uint8_t* head = take(3);
    if (!head) break;
    const uint8_t* key = take(head[2]);
    if (!key) break;
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, reinterpret_cast<const char*>(key), head[2], SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, static_cast<int8_t>(head[0]));
    switch (head[1] % 5) {
      case 0:
      case 1: {
        const uint8_t* v = take(8);
        if (!v) break;
        int64_t i;
        double d;
        std::memcpy(&i, v, 8);
        std::memcpy(&d, v, 8);
        if (head[1] % 5 == 0) sqlite3_bind_int64(insert, 3, i);
        else sqlite3_bind_double(insert, 3, d);
        break;
      }
      case 2:
      case 3: {
        const uint8_t* n = take(1);
        const uint8_t* v = n ? take(*n) : nullptr;
        if (!v) break;
        if (head[1] % 5 == 2) sqlite3_bind_text(insert, 3, reinterpret_cast<const char*>(v), *n, SQLITE_TRANSIENT);
        else sqlite3_bind_blob(insert, 3, v, *n, SQLITE_TRANSIENT);
        break;
      }
      default:
        sqlite3_bind_null(insert, 3);
    }
    sqlite3_step(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetQuiet(true);
    return true;
  }();
  (void)quiet;
  const auto dir = Folder();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
  const auto file = dir / "save.db";
  if (size >= 3 && std::memcmp(data, "RAW", 3) == 0) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 3), static_cast<std::streamsize>(size - 3));
  } else {
    WriteRows(file, data, size);
  }
  engine::Store store;
  store.Open(file);
  for (const auto& e : store.Entries()) {
    (void)store.GetIntInRange(e.key, 0, 100, 0);
    (void)store.GetFloat(e.key, 1);
    (void)store.GetString(e.key);
  }
  store.SetInt("Coins", 5);
  store.Save();
  return 0;
}
