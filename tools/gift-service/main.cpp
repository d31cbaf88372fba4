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
//   gift-service [--host 127.0.0.1] [--port 8080] [--codes codes.json]
//                [--idle-seconds 5] [--request-seconds 10]
//
// codes.json: { "*1404": [ { "category": -1, "item": 500, "reason": "..." } ], ... }. Unknown
// codes get "done" and no gift. --port 0 takes any free port; the address printed names it.
//
// The service is one thread around poll(): a connection costs a socket and a small buffer, not
// a worker, so idle or slowly-sending clients cannot starve the others. Every connection has a
// deadline: it may sit idle for --idle-seconds between requests, and a request must arrive whole
// within --request-seconds of its first byte. A request head is at most kMaxHeadBytes and a body
// at most kMaxBodyBytes (refused from its Content-Length, before any of it is read). A request
// whose length is ambiguous (two Content-Length headers, or one with Transfer-Encoding) is refused
// and its connection closed, so a proxy in front cannot be made to see a different request.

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
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

// A gift request is a form with one short field (tens of bytes); its head is a few hundred.
constexpr size_t kMaxHeadBytes = 8 * 1024;
constexpr size_t kMaxBodyBytes = 1024;
// At most this many connections at once (the open-file limit may lower it); more wait in the
// listen queue until one ends.
constexpr size_t kMaxConnections = 4096;

struct Gift {
  int32_t category;
  int32_t item;
  std::string reason;
};
using Codes = std::map<std::string, std::vector<Gift>>;

Codes DefaultCodes() {
  return {
      {"*1404", {{-1, 500, "هدیهٔ سال نو از استودیوی کاول"}}},
      {"*7070", {{-1, 200, "برای همسایه‌های مهربان"}, {702, 1, "یک شاگرد تازه‌کار برای بقالی"}}},
      {"*9999", {{703, 1, "شاگرد ویژه، هدیهٔ بازیکن‌های قدیمی"}}},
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

Codes ReadCodes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file + ": cannot be read: " + std::strerror(errno));
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    Fail(file + ": not valid JSON at " + Place(text, e.byte > 0 ? e.byte - 1 : 0));
  }
  if (!j.is_object()) Fail(file + ": expected an object of codes, each with a list of gifts");
  Codes codes;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string where = file + ": code \"" + it.key() + "\"";
    if (!it.value().is_array()) Fail(where + ": expected a list of gifts");
    int number = 0;
    for (const auto& g : it.value()) {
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
      codes[it.key()].push_back(std::move(gift));
    }
  }
  return codes;
}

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
};

std::string Serialize(const Response& r) {
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
  out += "Content-Type: text/plain; charset=utf-8\r\n";
  out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  if (r.status == 405) out += "Allow: POST\r\n";
  if (r.close) out += "Connection: close\r\n";
  out += "\r\n" + r.body;
  return out;
}

Response Refuse(int status, const char* reason) { return {status, reason, std::string(reason) + "\n", true}; }

struct Head {
  std::string method, target;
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

Response Route(const Head& head, std::string_view body, const Codes& codes) {
  std::string_view path = head.target;
  path = path.substr(0, path.find('?'));
  if (path != "/gifts") return {404, "Not Found", "Not Found\n", !head.keepAlive};
  if (head.method != "POST") return {405, "Method Not Allowed", "Method Not Allowed\n", !head.keepAlive};
  auto it = codes.find(FormField(body, "email"));
  return {200, "OK", Answer(it == codes.end() ? std::vector<Gift>{} : it->second), !head.keepAlive};
}

struct Connection {
  int fd = -1;
  std::string in, out;
  size_t sent = 0;
  bool closeAfterWrite = false;
  bool requestStarted = false;
  Clock::time_point deadline;
};

class Server {
 public:
  Server(int listenFd, Codes codes, std::chrono::seconds idle, std::chrono::seconds request)
      : listen_(listenFd), codes_(std::move(codes)), idle_(idle), request_(request) {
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
          connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
      if (fds[0].revents & POLLIN) Accept();
    }
  }

 private:
  void Accept() {
    while (connections_.size() < maxConnections_) {
      int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;  // none waiting, or out of descriptors until a connection ends
      auto c = std::make_unique<Connection>();
      c->fd = fd;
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
      Response response = Route(head, std::string_view(c.in).substr(headEnd + 4, head.contentLength), codes_);
      c.in.erase(0, total);
      if (!Send(c, response)) return false;
      if (c.closeAfterWrite) break;
    }
    return true;
  }

  bool Send(Connection& c, const Response& r) {
    c.out = Serialize(r);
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

  int listen_;
  Codes codes_;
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
  std::string codesFile;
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
    } else if (a == "--idle-seconds") {
      idleSeconds = seconds(next());
    } else if (a == "--request-seconds") {
      requestSeconds = seconds(next());
    } else {
      Fail("usage: gift-service [--host H] [--port P] [--codes FILE] [--idle-seconds S] [--request-seconds S]");
    }
  }
  Codes codes = codesFile.empty() ? DefaultCodes() : ReadCodes(codesFile);
  signal(SIGPIPE, SIG_IGN);
  long bound = port;
  int fd = Listen(host, port, bound);
  std::printf("gift-service: http://%s:%ld/gifts\n", host.c_str(), bound);
  std::fflush(stdout);
  Server(fd, std::move(codes), std::chrono::seconds(idleSeconds), std::chrono::seconds(requestSeconds)).Run();
}
