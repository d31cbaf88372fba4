// gift-service: the studio's gift service, for running the game against it on one machine and
// for the tests. It answers a form POST to /gifts whose field "email" holds a dialled code with
// the gifts of that code, in the game's answer format:
//
//   done
//   -1            category (-1 coins, 702 normal apprentice, 703 VIP apprentice)
//   500           item (for coins, how many)
//   reason line(s)
//   ---
//
//   gift-service [--host 127.0.0.1] [--port 8080] [--codes codes.json] [--ledger FILE]
//                [--idle-seconds 5] [--request-seconds 10] [--max-per-client 64]
//                [--allow-origin URL]
//
// codes.json: { "*1404": [ { "category": -1, "item": 500, "reason": "..." } ], ... }, or for a
// code with a limit: "*7070": { "gifts": [ ... ], "limit": 100, "expires": "2027-03-31" }, where
// "limit" is how many devices in all may redeem the code and "expires" the last day (UTC) on
// which it can be redeemed. Unknown, expired and used-up codes get "done" and no gift.
// --port 0 takes any free port; the address printed names it.
//
// Redemptions: the form's field "device" carries the game's device id (a request without one is
// counted under the client's address). Each (code, device) pair is redeemed once: the ledger, an
// SQLite file beside the codes file (codes.json.ledger.db, or --ledger FILE), records it in the
// same transaction that checks the code's limit, so redemptions survive a restart and two
// requests racing for a code's last redemption grant it once. Without --codes or --ledger the
// built-in codes use a ledger in memory.
//
// --allow-origin URL lets a browser game served from URL call the service: its requests get the
// CORS headers and a preflight OPTIONS is answered.
//
// The service is one thread around poll(): a connection costs a socket and a small buffer, not
// a worker, so idle or slowly-sending clients cannot starve the others. Every connection has a
// deadline: it may sit idle for --idle-seconds between requests, and a request must arrive whole
// within --request-seconds of its first byte. A request head is at most kMaxHeadBytes and a body
// at most kMaxBodyBytes (refused from its Content-Length, before any of it is read). A request
// whose length is ambiguous (two Content-Length headers, or one with Transfer-Encoding) is refused
// and its connection closed, so a proxy in front cannot be made to see a different request.
// One address holds at most --max-per-client connections at once; more are answered 503 and
// closed, so one client cannot take the service from the others.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;

// A gift request is a form with one short field (tens of bytes); its head is a few hundred.
constexpr size_t kMaxHeadBytes = 8 * 1024;
constexpr size_t kMaxBodyBytes = 1024;
// At most this many connections at once (the open-file limit may lower it); more wait in the
// listen queue until one ends.
constexpr size_t kMaxConnections = 4096;
// A codes file is a studio's list of codes: kilobytes. A bigger one (or an endless device) is
// refused before it is read whole.
constexpr size_t kMaxCodesBytes = 16 * 1024 * 1024;
// What the game itself accepts: a coin gift of 0 to 100000 coins; codes as the phone types them.
constexpr int64_t kMaxGiftCoins = 100000;
constexpr size_t kMaxCodeLength = 20;
constexpr size_t kMaxDeviceLength = 64;

struct Gift {
  int32_t category;
  int32_t item;
  std::string reason;
};
struct Code {
  std::vector<Gift> gifts;
  int64_t limit = 0;     // devices in all; 0: no limit
  std::string expires;   // last day it can be redeemed, YYYY-MM-DD (UTC); empty: never
};
using Codes = std::map<std::string, Code>;

Codes DefaultCodes() {
  return {
      {"*1404", {{{-1, 500, "هدیهٔ سال نو از استودیوی کاول"}}, 0, ""}},
      {"*7070", {{{-1, 200, "برای همسایه‌های مهربان"}, {702, 1, "یک شاگرد تازه‌کار برای بقالی"}}, 0, ""}},
      {"*9999", {{{703, 1, "شاگرد ویژه، هدیهٔ بازیکن‌های قدیمی"}}, 0, ""}},
  };
}

std::string Answer(const std::vector<Gift>& gifts) {
  std::string body = "done\n";
  for (const auto& g : gifts) body += std::to_string(g.category) + "\n" + std::to_string(g.item) + "\n" + g.reason + "\n---\n";
  return body;
}

[[noreturn]] void Fail(const std::string& message, int code = 2) {
  std::fprintf(stderr, "gift-service: %s\n", message.c_str());
  std::exit(code);
}

// ---- the command line and the codes file ---------------------------------------------------------

std::optional<long> WholeNumber(std::string_view text, long lo, long hi) {
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
    return std::nullopt;
  return value;
}

// Line and column (from 1) of a byte offset.
std::string Place(const std::string& text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The game ends a gift's reason at the first line that begins with "---".
bool HasEndLine(std::string_view reason) {
  size_t start = 0;
  for (;;) {
    if (reason.substr(start).starts_with("---")) return true;
    size_t end = reason.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

// A day of the form YYYY-MM-DD that exists in the calendar.
bool IsDay(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto y = WholeNumber(text.substr(0, 4), 1970, 9999);
  auto m = WholeNumber(text.substr(5, 2), 1, 12);
  auto d = WholeNumber(text.substr(8, 2), 1, 31);
  if (!y || !m || !d) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
  return *d <= kDays[*m - 1] + (*m == 2 && leap ? 1 : 0);
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
  return day;
}

std::vector<Gift> ReadGifts(const nlohmann::json& list, const std::string& where) {
  if (!list.is_array()) Fail(where + ": expected a list of gifts");
  std::vector<Gift> gifts;
  int number = 0;
  for (const auto& g : list) {
    ++number;
    const std::string at = where + ", gift " + std::to_string(number);
    if (!g.is_object()) Fail(at + ": expected an object with \"category\", \"item\" and \"reason\"");
    Gift gift{-1, 0, ""};
    for (auto field = g.begin(); field != g.end(); ++field) {
      const std::string& key = field.key();
      const auto& value = field.value();
      if (key == "category" || key == "item") {
        const bool whole = value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                           (value.is_number_unsigned() ? value.get<uint64_t>() <= INT32_MAX
                                                       : value.get<int64_t>() <= INT32_MAX);
        if (!whole) Fail(at + ": \"" + key + "\" must be a whole number from -2147483648 to 2147483647");
        (key == "category" ? gift.category : gift.item) = static_cast<int32_t>(value.get<int64_t>());
      } else if (key == "reason") {
        if (!value.is_string()) Fail(at + ": \"reason\" must be text");
        gift.reason = value.get<std::string>();
        if (HasEndLine(gift.reason))
          Fail(at + ": \"reason\" has a line beginning with \"---\", which would end the gift there");
      } else {
        Fail(at + ": unknown field \"" + key + "\" (a gift has \"category\", \"item\" and \"reason\")");
      }
    }
    // The game grants these three and refuses any other coin amount: a gift it would drop is a
    // mistake in the file, told here rather than found by a player.
    if (gift.category != -1 && gift.category != 702 && gift.category != 703)
      Fail(at + ": \"category\" " + std::to_string(gift.category) +
           " is not one the game grants (-1 coins, 702 normal apprentice, 703 VIP apprentice)");
    if (gift.category == -1 && (gift.item < 0 || gift.item > kMaxGiftCoins))
      Fail(at + ": a coin gift holds 0 to " + std::to_string(kMaxGiftCoins) + " coins, not " + std::to_string(gift.item));
    gifts.push_back(std::move(gift));
  }
  return gifts;
}

Codes ReadCodes(const std::string& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status))
    Fail(file + ": cannot be read: " + (ec ? ec.message() : std::string(std::strerror(ENOENT))));
  if (std::filesystem::is_directory(status)) Fail(file + ": is a folder, not a codes file");
  if (!std::filesystem::is_regular_file(status)) Fail(file + ": is not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file + ": cannot be read: " + std::strerror(errno));
  std::string text(kMaxCodesBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxCodesBytes)
    Fail(file + ": is larger than " + std::to_string(kMaxCodesBytes / (1024 * 1024)) + " MiB, too large for a codes file");
  // The parse notes each code as it meets it: a code given twice is named, and so is the code in
  // which a number is out of range.
  std::string lastCode;
  std::set<std::string> seen;
  std::string twice;
  nlohmann::json::parser_callback_t note = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    if (depth == 1 && event == nlohmann::json::parse_event_t::key && parsed.is_string()) {
      lastCode = parsed.get<std::string>();
      if (!seen.insert(lastCode).second && twice.empty()) twice = lastCode;
    }
    return true;
  };
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text, note);
  } catch (const nlohmann::json::parse_error& e) {
    Fail(file + ": not valid JSON at " + Place(text, e.byte > 0 ? e.byte - 1 : 0));
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double (1e400) and the like.
    std::string what = e.what();
    if (auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
    Fail(file + (lastCode.empty() ? std::string() : ": code \"" + lastCode + "\"") + ": " + what);
  }
  if (!twice.empty()) Fail(file + ": code \"" + twice + "\" is given twice");
  if (!j.is_object()) Fail(file + ": expected an object of codes, each with a list of gifts");
  Codes codes;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& name = it.key();
    const std::string where = file + ": code \"" + name + "\"";
    if (name.size() < 2 || name[0] != '*' || name.size() > kMaxCodeLength ||
        name.find_first_not_of("0123456789*#") != std::string::npos)
      Fail(where + ": a code is \"*\" and up to " + std::to_string(kMaxCodeLength - 1) +
           " more of the phone's keys (0-9, *, #)");
    Code code;
    if (it.value().is_object()) {
      bool hasGifts = false;
      for (auto field = it.value().begin(); field != it.value().end(); ++field) {
        const std::string& key = field.key();
        const auto& value = field.value();
        if (key == "gifts") {
          code.gifts = ReadGifts(value, where);
          hasGifts = true;
        } else if (key == "limit") {
          if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > INT32_MAX ||
              (value.is_number_unsigned() && value.get<uint64_t>() > INT32_MAX))
            Fail(where + ": \"limit\" must be a whole number of redemptions from 1 to 2147483647");
          code.limit = value.get<int64_t>();
        } else if (key == "expires") {
          if (!value.is_string() || !IsDay(value.get<std::string>()))
            Fail(where + ": \"expires\" must be a day of the form YYYY-MM-DD");
          code.expires = value.get<std::string>();
        } else {
          Fail(where + ": unknown field \"" + key +
               "\" (a code is a list of gifts, or an object with \"gifts\", \"limit\" and \"expires\")");
        }
      }
      if (!hasGifts) Fail(where + ": expected \"gifts\", a list of gifts");
    } else {
      code.gifts = ReadGifts(it.value(), where);
    }
    codes[name] = std::move(code);
  }
  return codes;
}

// ---- the ledger of redemptions -------------------------------------------------------------------

class Ledger {
 public:
  enum class Outcome { Granted, AlreadyRedeemed, UsedUp };

  explicit Ledger(const std::string& file) : file_(file.empty() ? ":memory:" : file) {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      Fail(file_ + ": the ledger cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "out of memory"), 1);
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
         "CREATE TABLE IF NOT EXISTS redemptions(code TEXT NOT NULL, device TEXT NOT NULL, at TEXT NOT NULL,"
         " PRIMARY KEY(code, device));");
  }
  ~Ledger() { sqlite3_close(db_); }
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;

  // Checks and records one redemption in one transaction (taken before reading, so another
  // process on the same ledger waits rather than counting the same free place).
  Outcome Redeem(const std::string& code, const std::string& device, int64_t limit) {
    Exec("BEGIN IMMEDIATE");
    Outcome outcome = Outcome::Granted;
    if (Count("SELECT COUNT(*) FROM redemptions WHERE code=?1 AND device=?2", code, device) > 0) {
      outcome = Outcome::AlreadyRedeemed;
    } else if (limit > 0 && Count("SELECT COUNT(*) FROM redemptions WHERE code=?1", code, "") >= limit) {
      outcome = Outcome::UsedUp;
    } else {
      sqlite3_stmt* insert = Prepare("INSERT INTO redemptions(code, device, at) VALUES(?1, ?2, datetime('now'))");
      sqlite3_bind_text(insert, 1, code.data(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, device.data(), static_cast<int>(device.size()), SQLITE_TRANSIENT);
      const int rc = sqlite3_step(insert);
      sqlite3_finalize(insert);
      if (rc != SQLITE_DONE) {
        Exec("ROLLBACK");
        Fail(file_ + ": the ledger cannot be written: " + sqlite3_errmsg(db_), 1);
      }
    }
    Exec("COMMIT");
    return outcome;
  }

 private:
  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string why = error ? error : "unknown error";
      sqlite3_free(error);
      Fail(file_ + ": the ledger failed: " + why, 1);
    }
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
      Fail(file_ + ": the ledger failed: " + sqlite3_errmsg(db_), 1);
    return statement;
  }
  int64_t Count(const char* sql, const std::string& a, const std::string& b) {
    sqlite3_stmt* statement = Prepare(sql);
    sqlite3_bind_text(statement, 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
    if (sqlite3_bind_parameter_count(statement) > 1)
      sqlite3_bind_text(statement, 2, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    int64_t n = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    return n;
  }

  std::string file_;
  sqlite3* db_ = nullptr;
};

// ---- HTTP ----------------------------------------------------------------------------------------------

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string FormDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string FormField(std::string_view body, std::string_view name) {
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    std::string_view pair = body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t eq = pair.find('=');
    if (FormDecode(pair.substr(0, eq)) == name)
      return eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {};
}

struct Response {
  int status = 200;
  const char* reason = "OK";
  std::string body;
  bool close = false;
  std::string headers;  // more header lines, each ending in CRLF
};

// The connection header names what happens after the answer: "close", or, for an HTTP/1.0 client
// that asked to keep the connection, "keep-alive" (HTTP/1.0 keeps nothing open unless both say so).
std::string Serialize(const Response& r, bool http10 = false) {
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
  if (r.status != 204) {
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  }
  if (r.status == 405) out += "Allow: POST, OPTIONS\r\n";
  out += r.headers;
  if (r.close) out += "Connection: close\r\n";
  else if (http10) out += "Connection: keep-alive\r\n";
  out += "\r\n";
  if (r.status != 204) out += r.body;
  return out;
}

Response Refuse(int status, const char* reason) { return {status, reason, std::string(reason) + "\n", true, {}}; }

struct Head {
  std::string method, target, origin;
  bool http10 = false;
  bool keepAlive = true;
  size_t contentLength = 0;
};

// Reads a request head (without its blank line). A refusal comes back as the response to send.
std::optional<Response> ParseHead(std::string_view text, Head& head) {
  size_t lineEnd = text.find("\r\n");
  std::string_view requestLine = text.substr(0, lineEnd);
  size_t sp1 = requestLine.find(' ');
  size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
  if (sp1 == std::string_view::npos || sp2 == std::string_view::npos) return Refuse(400, "Bad Request");
  head.method = std::string(requestLine.substr(0, sp1));
  head.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
  std::string_view version = requestLine.substr(sp2 + 1);
  if (version == "HTTP/1.0") {
    head.http10 = true;
    head.keepAlive = false;
  } else if (version != "HTTP/1.1") {
    return Refuse(400, "Bad Request");
  }
  int lengths = 0;
  bool transferEncoding = false;
  std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 2);
  while (!rest.empty()) {
    size_t end = rest.find("\r\n");
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    size_t colon = line.find(':');
    // A folded line or a header without a name could be read two ways: refused.
    if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t' ||
        line.substr(0, colon).find_first_of(" \t") != std::string_view::npos)
      return Refuse(400, "Bad Request");
    const std::string name = Lower(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (name == "content-length") {
      ++lengths;
      auto n = WholeNumber(value, 0, std::numeric_limits<long>::max());
      if (!n || value.find_first_not_of("0123456789") != std::string_view::npos) return Refuse(400, "Bad Request");
      head.contentLength = static_cast<size_t>(*n);
    } else if (name == "transfer-encoding") {
      transferEncoding = true;
    } else if (name == "origin") {
      head.origin = std::string(value);
    } else if (name == "connection") {
      const std::string v = Lower(value);
      if (v.find("close") != std::string::npos) head.keepAlive = false;
      if (v.find("keep-alive") != std::string::npos && version == "HTTP/1.0") head.keepAlive = true;
    }
  }
  if (lengths > 1 || (lengths == 1 && transferEncoding)) return Refuse(400, "Bad Request");
  // A gift request has a known, small length; a body of unknown length is not taken.
  if (transferEncoding) return Refuse(411, "Length Required");
  if (head.contentLength > kMaxBodyBytes) return Refuse(413, "Payload Too Large");
  return std::nullopt;
}

struct Settings {
  std::string allowOrigin;  // the browser game's origin; empty: no CORS
  size_t maxPerClient = 64;
};

// The CORS headers for a request from the allowed origin ("*" allows any).
std::string CorsHeaders(const Head& head, const Settings& settings, bool preflight) {
  if (settings.allowOrigin.empty() || head.origin.empty()) return {};
  if (settings.allowOrigin != "*" && head.origin != settings.allowOrigin) return {};
  std::string out = "Access-Control-Allow-Origin: " + (settings.allowOrigin == "*" ? std::string("*") : head.origin) +
                    "\r\nVary: Origin\r\n";
  if (preflight)
    out += "Access-Control-Allow-Methods: POST, OPTIONS\r\nAccess-Control-Allow-Headers: Content-Type\r\n"
           "Access-Control-Max-Age: 600\r\n";
  return out;
}

Response Route(const Head& head, std::string_view body, const Codes& codes, Ledger& ledger, const std::string& client,
               const Settings& settings) {
  std::string_view path = head.target;
  path = path.substr(0, path.find('?'));
  if (path != "/gifts") return {404, "Not Found", "Not Found\n", !head.keepAlive, {}};
  if (head.method == "OPTIONS")
    return {204, "No Content", "", !head.keepAlive, "Allow: POST, OPTIONS\r\n" + CorsHeaders(head, settings, true)};
  if (head.method != "POST") return {405, "Method Not Allowed", "Method Not Allowed\n", !head.keepAlive, {}};
  const std::string cors = CorsHeaders(head, settings, false);
  std::string device = FormField(body, "device");
  if (device.size() > kMaxDeviceLength ||
      device.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") != std::string::npos) {
    Response r = Refuse(400, "Bad Request");
    r.close = !head.keepAlive;
    r.headers = cors;
    return r;
  }
  // A game too old to send its device id is counted under its address.
  if (device.empty()) device = "address:" + client;
  const std::string name = FormField(body, "email");
  auto it = codes.find(name);
  std::vector<Gift> none;
  const std::vector<Gift>* gifts = &none;
  if (it != codes.end()) {
    const Code& code = it->second;
    if (!code.expires.empty() && Today() > code.expires) {
      std::fprintf(stderr, "gift-service: %s: expired on %s\n", name.c_str(), code.expires.c_str());
    } else {
      switch (ledger.Redeem(name, device, code.limit)) {
        case Ledger::Outcome::Granted:
          gifts = &code.gifts;
          break;
        case Ledger::Outcome::AlreadyRedeemed:
          std::fprintf(stderr, "gift-service: %s: already redeemed by %s\n", name.c_str(), device.c_str());
          break;
        case Ledger::Outcome::UsedUp:
          std::fprintf(stderr, "gift-service: %s: all %lld redemptions are used\n", name.c_str(),
                       static_cast<long long>(code.limit));
          break;
      }
    }
  }
  return {200, "OK", Answer(*gifts), !head.keepAlive, cors};
}

struct Connection {
  int fd = -1;
  std::string client;  // the peer's address
  std::string in, out;
  size_t sent = 0;
  bool closeAfterWrite = false;
  bool requestStarted = false;
  Clock::time_point deadline;
};

class Server {
 public:
  Server(int listenFd, Codes codes, Ledger& ledger, Settings settings, std::chrono::seconds idle,
         std::chrono::seconds request)
      : listen_(listenFd),
        codes_(std::move(codes)),
        ledger_(ledger),
        settings_(std::move(settings)),
        idle_(idle),
        request_(request) {
    rlimit limit{};
    size_t cap = kMaxConnections;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
      limit.rlim_cur = limit.rlim_max;
      setrlimit(RLIMIT_NOFILE, &limit);
      getrlimit(RLIMIT_NOFILE, &limit);
      if (limit.rlim_cur != RLIM_INFINITY) cap = std::min<size_t>(cap, limit.rlim_cur > 32 ? limit.rlim_cur - 16 : 16);
    }
    maxConnections_ = cap;
  }

  [[noreturn]] void Run() {
    std::vector<pollfd> fds;
    for (;;) {
      fds.clear();
      const bool accepting = connections_.size() < maxConnections_;
      fds.push_back({listen_, static_cast<short>(accepting ? POLLIN : 0), 0});
      for (const auto& c : connections_) fds.push_back({c->fd, static_cast<short>(c->out.empty() ? POLLIN : POLLOUT), 0});
      int timeout = 1000;
      const auto now = Clock::now();
      for (const auto& c : connections_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c->deadline - now).count() + 1;
        timeout = static_cast<int>(std::clamp<long long>(left, 0, timeout));
      }
      if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) Fail(std::string("poll: ") + std::strerror(errno), 1);
      // Connections are looked at before accepting, so the indices of fds still match.
      for (size_t i = connections_.size(); i-- > 0;) {
        const short events = fds[i + 1].revents;
        Connection& c = *connections_[i];
        bool keep = true;
        if (events & (POLLERR | POLLNVAL)) keep = false;
        else if (events & (POLLIN | POLLHUP) && c.out.empty()) keep = Read(c);
        else if (events & POLLOUT) keep = Write(c);
        if (keep && Clock::now() >= c.deadline) keep = Expire(c);
        if (!keep) {
          close(c.fd);
          if (auto at = perClient_.find(c.client); at != perClient_.end() && --at->second == 0) perClient_.erase(at);
          connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
      if (fds[0].revents & POLLIN) Accept();
    }
  }

 private:
  void Accept() {
    while (connections_.size() < maxConnections_) {
      sockaddr_storage peer{};
      socklen_t size = sizeof peer;
      int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;  // none waiting, or out of descriptors until a connection ends
      std::string client = Address(peer);
      size_t& held = perClient_[client];
      if (held >= settings_.maxPerClient) {
        // This address has its share: told so at once, and its other connections go on.
        const std::string busy = Serialize({503, "Service Unavailable", "Too many connections from your address\n", true,
                                            "Retry-After: 5\r\n"});
        (void)send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        close(fd);
        continue;
      }
      ++held;
      auto c = std::make_unique<Connection>();
      c->fd = fd;
      c->client = std::move(client);
      c->deadline = Clock::now() + idle_;
      connections_.push_back(std::move(c));
    }
  }

  bool Read(Connection& c) {
    char buffer[4096];
    for (;;) {
      ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
      if (n == 0) return false;
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        break;
      }
      if (!c.requestStarted) {
        c.requestStarted = true;
        c.deadline = Clock::now() + request_;
      }
      c.in.append(buffer, static_cast<size_t>(n));
      // Never more than one whole request is buffered.
      if (c.in.size() > kMaxHeadBytes + 4 + kMaxBodyBytes) break;
    }
    return Serve(c);
  }

  // Answers every whole request in the buffer, one at a time.
  bool Serve(Connection& c) {
    while (c.out.empty() && !c.in.empty()) {
      size_t headEnd = c.in.find("\r\n\r\n");
      if (headEnd == std::string::npos) {
        if (c.in.size() > kMaxHeadBytes) return Send(c, Refuse(431, "Request Header Fields Too Large"));
        return true;
      }
      if (headEnd > kMaxHeadBytes) return Send(c, Refuse(431, "Request Header Fields Too Large"));
      Head head;
      if (auto refusal = ParseHead(std::string_view(c.in).substr(0, headEnd), head)) return Send(c, *refusal);
      const size_t total = headEnd + 4 + head.contentLength;
      if (c.in.size() < total) return true;
      Response response = Route(head, std::string_view(c.in).substr(headEnd + 4, head.contentLength), codes_, ledger_,
                                c.client, settings_);
      c.in.erase(0, total);
      if (!Send(c, response, head.http10)) return false;
      if (c.closeAfterWrite) break;
    }
    return true;
  }

  bool Send(Connection& c, const Response& r, bool http10 = false) {
    c.out = Serialize(r, http10);
    c.sent = 0;
    c.closeAfterWrite = r.close;
    c.deadline = Clock::now() + request_;  // a client that does not read is let go too
    return Write(c);
  }

  bool Write(Connection& c) {
    while (c.sent < c.out.size()) {
      ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
      }
      c.sent += static_cast<size_t>(n);
    }
    c.out.clear();
    c.sent = 0;
    if (c.closeAfterWrite) return false;
    // Kept alive: idle until the next request begins (it may already be in the buffer).
    c.requestStarted = !c.in.empty();
    c.deadline = Clock::now() + (c.requestStarted ? request_ : idle_);
    return Serve(c);
  }

  // The connection's time is up: a request begun and not finished is told so, then it closes.
  bool Expire(Connection& c) {
    if (c.out.empty() && c.requestStarted) {
      Response r = Refuse(408, "Request Timeout");
      std::string text = Serialize(r);
      (void)send(c.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    return false;
  }

  static std::string Address(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (peer.ss_family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
    else if (peer.ss_family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr, text, sizeof text);
    return text;
  }

  int listen_;
  Codes codes_;
  Ledger& ledger_;
  Settings settings_;
  std::unordered_map<std::string, size_t> perClient_;
  std::chrono::seconds idle_, request_;
  size_t maxConnections_ = kMaxConnections;
  std::vector<std::unique_ptr<Connection>> connections_;
};

int Listen(const std::string& host, long port, long& bound) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
    Fail("cannot listen on " + host + ":" + service + ": " + gai_strerror(rc), 1);
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
  std::string why = "no address";
  for (addrinfo* a = found; a; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
      sockaddr_storage address{};
      socklen_t size = sizeof address;
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
      bound = ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                                  : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
      return fd;
    }
    why = std::strerror(errno);
    close(fd);
  }
  Fail("cannot listen on " + host + ":" + service + ": " + why, 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  long port = 8080;
  long idleSeconds = 5, requestSeconds = 10;
  std::string codesFile, ledgerFile;
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    auto seconds = [&](const std::string& value) {
      auto n = WholeNumber(value, 1, 3600);
      if (!n) Fail(a + ": \"" + value + "\" is not a number of seconds from 1 to 3600");
      return *n;
    };
    if (a == "--host") {
      host = next();
    } else if (a == "--port") {
      std::string value = next();
      auto n = WholeNumber(value, 0, 65535);
      if (!n) Fail("--port: \"" + value + "\" is not a port number from 0 to 65535");
      port = *n;
    } else if (a == "--codes") {
      codesFile = next();
    } else if (a == "--ledger") {
      ledgerFile = next();
    } else if (a == "--allow-origin") {
      settings.allowOrigin = next();
      const std::string& o = settings.allowOrigin;
      // An origin is a scheme and a host (and port): nothing after them, as browsers send it.
      const size_t host = o.find("://");
      if (o != "*" && (host == std::string::npos || (o.rfind("http://", 0) != 0 && o.rfind("https://", 0) != 0) ||
                       host + 3 >= o.size() || o.find_first_of("/?# \t\r\n", host + 3) != std::string::npos))
        Fail("--allow-origin: \"" + o + "\" is not an origin such as http://127.0.0.1:8000 (or *)");
    } else if (a == "--max-per-client") {
      std::string value = next();
      auto n = WholeNumber(value, 1, static_cast<long>(kMaxConnections));
      if (!n) Fail("--max-per-client: \"" + value + "\" is not a number of connections from 1 to 4096");
      settings.maxPerClient = static_cast<size_t>(*n);
    } else if (a == "--idle-seconds") {
      idleSeconds = seconds(next());
    } else if (a == "--request-seconds") {
      requestSeconds = seconds(next());
    } else {
      Fail("usage: gift-service [--host H] [--port P] [--codes FILE] [--ledger FILE] [--idle-seconds S]"
           " [--request-seconds S] [--max-per-client N] [--allow-origin URL]");
    }
  }
  Codes codes = codesFile.empty() ? DefaultCodes() : ReadCodes(codesFile);
  if (ledgerFile.empty() && !codesFile.empty()) ledgerFile = codesFile + ".ledger.db";
  Ledger ledger(ledgerFile);
  signal(SIGPIPE, SIG_IGN);
  long bound = port;
  int fd = Listen(host, port, bound);
  std::printf("gift-service: http://%s:%ld/gifts\n", host.c_str(), bound);
  std::fflush(stdout);
  Server(fd, std::move(codes), ledger, std::move(settings), std::chrono::seconds(idleSeconds),
         std::chrono::seconds(requestSeconds))
      .Run();
}
