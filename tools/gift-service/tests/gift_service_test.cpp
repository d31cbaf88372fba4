// The reference gift service, run as its own process on 127.0.0.1 and spoken to over raw sockets,
// so the tests can send what a well-behaved client never would.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A code of -1 means the shell itself did not exit normally, so it can't be mistaken for a status
// the service returned.
struct Finished {
  int code = -1;
  std::string out, err;
};

// Runs the service with the arguments and waits for it to end (it ends by itself on every
// refused command line).
Finished RunToEnd(const std::vector<std::string>& args) {
  // Both names are fixed and the shell truncates the files on each run, so a result holds only its
  // own run's text. Calls must follow one another, not overlap.
  const fs::path out = fs::path(::testing::TempDir()) / "gift-service.out";
  const fs::path err = fs::path(::testing::TempDir()) / "gift-service.err";
  // A command line that is wrongly accepted would leave the service listening for good. timeout
  // ends it after 10 seconds and then exits with 124, so the caller sees a wrong code instead of a
  // hang.
  std::string command = std::string("timeout 10 '") + GIFT_SERVICE_PATH + "'";
  // Single quotes carry spaces and double quotes through the shell unchanged. An argument must not
  // contain a single quote itself.
  for (const auto& a : args) command += " '" + a + "'";
  command += " > '" + out.string() + "' 2> '" + err.string() + "'";
  Finished f;
  int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: an exit with 2 arrives as 512, and
  // WEXITSTATUS turns it back into 2.
  f.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  f.out = read(out);
  f.err = read(err);
  return f;
}

// A running service on a free port of 127.0.0.1, stopped when the test ends.
class Service {
 public:
  // Forks and executes the service, then blocks until its first line of output gives the port, so
  // a test can connect as soon as the object exists. The extra arguments follow the fixed ones.
  explicit Service(std::vector<std::string> extra = {}) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      // Port 0 lets the kernel choose a free port, which is why the real number has to be read
      // back from the service's output.
      std::vector<std::string> args = {GIFT_SERVICE_PATH, "--host", "127.0.0.1", "--port", "0"};
      args.insert(args.end(), extra.begin(), extra.end());
      // execv takes a null-terminated array of mutable pointers. These point into the strings of
      // args, so args must not change between here and the call.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and the buffered output that
      // the child copied from the test process, which would otherwise run or appear twice.
      _exit(127);
    }
    // While the parent held its own copy of the write end, a child that died early would never
    // produce an end of file, and the loop below would sit out its full wait.
    close(out[1]);
    // "gift-service: http://127.0.0.1:PORT/gifts" once it listens.
    std::string line;
    // The loop reads byte by byte and stops at the newline, at end of file, or when 10 seconds
    // pass without a byte. The bound starts anew for each byte.
    pollfd p{out[0], POLLIN, 0};
    char c;
    while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0 && read(out[0], &c, 1) == 1) line += c;
    close(out[0]);
    // The line holds several colons and the last one stands before the port. From ":40123/gifts"
    // atoi reads 40123 and stops at the slash. A line without a colon gives 0, which the check
    // below reports.
    auto colon = line.rfind(':');
    port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    // A constructor can't use the ASSERT macros, because they return from the function. The test
    // therefore goes on after this failure, and its own connection checks have to stop it.
    EXPECT_GT(port_, 0) << line;
  }
  // Waiting after the signal reaps the child and makes sure the process has ended before the next
  // statement runs. A test that starts a second service on the same files depends on this.
  ~Service() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Connects to the service from `from`, an address of the loopback network (all of 127.0.0.0/8
// is this machine), so a test can be several clients.
int Connect(int port, const char* from = nullptr) {
  // Without SOCK_CLOEXEC a service started later would inherit this socket, and closing it in the
  // test would no longer end the connection.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (from) {
    // The source port stays 0, so bind fixes only the address and the kernel picks the port.
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
      close(fd);
      return -1;
    }
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The kernel completes a connection as soon as it is in the listener's queue. Success here
  // doesn't mean that the service has accepted it yet.
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Loops because send may take only part of the text. MSG_NOSIGNAL turns a write to a closed
// connection into an error instead of a SIGPIPE that would kill the test process. An error ends
// the sending silently, since the service may refuse a request before it has all been sent;
// callers judge by the answer.
void SendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// Reads one response (head and Content-Length body), or what came before the connection
// closed. `closed` tells whether the service closed the connection. The wait is only a bound
// for a test that fails: a service on this machine answers in moments.
std::string ReadResponse(int fd, bool* closed = nullptr, int boundMs = 5000) {
  std::string in;
  // The flag becomes true only when recv reports the end. A call that returns a complete response
  // leaves it false even if the service closes right afterwards, so tests that expect a close read
  // a second time.
  if (closed) *closed = false;
  for (;;) {
    size_t headEnd = in.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      // The name is 16 characters with its colon and space, so the number starts at +16 and stoul
      // stops at the carriage return. The match is case-sensitive. Without the header the length
      // counts as 0 and the response ends with its head.
      size_t at = in.find("Content-Length: ");
      size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
      // With the blank line found at 100 and a 5-byte body such as "done\n", the response is
      // complete at 100 + 4 + 5 = 109 bytes. Whatever has arrived beyond that is returned too, so
      // callers read one answer before sending the next request.
      if (in.size() >= headEnd + 4 + length) return in;
    }
    pollfd p{fd, POLLIN, 0};
    // The bound applies to each wait, not to the whole response. Running out of time returns the
    // partial text with closed still false, which keeps a slow service apart from one that hung
    // up.
    if (poll(&p, 1, boundMs) <= 0) return in;
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    // A reset (-1) counts as closed just like an orderly end (0).
    if (n <= 0) {
      if (closed) *closed = true;
      return in;
    }
    in.append(buffer, static_cast<size_t>(n));
  }
}

// The code travels in the email field exactly as given, so a caller that wants it percent-encoded
// does that itself. Each extra header must bring its own line end. An empty device leaves the
// field out altogether, which is not the same as sending it empty.
std::string GiftRequest(const std::string& code, const std::string& extraHeaders = "", const std::string& device = "") {
  std::string body = "email=" + code + (device.empty() ? "" : "&device=" + device);
  return "POST /gifts HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
         extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Text without a line end comes back whole, so an empty response gives an empty status line and
// fails a comparison instead of throwing.
std::string StatusLine(const std::string& response) { return response.substr(0, response.find("\r\n")); }

}  // namespace

TEST(GiftService, AnswersACodeWithItsGiftsManyTimesOnOneConnection) {
  // Even rounds ask for *0, which brings no gifts. Odd rounds ask for *1404 with its star written
  // as %2A, so the service has to decode the form field to find the code.
  Service service;
  int fd = Connect(service.port());
  ASSERT_GE(fd, 0);
  for (int i = 0; i < 50; ++i) {
    // Each request from another device: each redeems the code once.
    SendAll(fd, GiftRequest(i % 2 ? "%2A1404" : "*0", "", "device" + std::to_string(i)));
    std::string r = ReadResponse(fd);
    ASSERT_EQ(StatusLine(r), "HTTP/1.1 200 OK") << i;
    // Starting the expected text with the blank line pins the entire body, not just its tail. A
    // gift takes a line for its category, one for its item, its reason, and a closing "---".
    EXPECT_TRUE(r.ends_with(i % 2 ? "\r\n\r\ndone\n-1\n500\nهدیهٔ سال نو از استودیوی کاول\n---\n" : "\r\n\r\ndone\n")) << r;
  }
  close(fd);
}

TEST(GiftService, KeepsAnsweringUnderAThousandIdleAndTricklingConnections) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // The service inherits this limit through fork and exec, so it has to be raised before the
  // service starts. Both processes need a descriptor for each of the thousand connections.
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  ASSERT_GE(limit.rlim_cur, 1100u) << "the test needs descriptors for its idle sockets";
  Service service({"--max-per-client", "2000"});
  std::vector<int> idle;
  for (int i = 0; i < 1000; ++i) {
    int fd = Connect(service.port());
    ASSERT_GE(fd, 0) << i;
    if (i % 10 == 0) SendAll(fd, "POST /gifts HTTP/1.1\r\nHost: x\r\n");  // a head begun, never ended
    idle.push_back(fd);
  }
  // This client comes last, while the other thousand are still open, so its answer shows that none
  // of them holds the service up.
  int fd = Connect(service.port());
  ASSERT_GE(fd, 0);
  SendAll(fd, GiftRequest("*1404"));
  EXPECT_EQ(StatusLine(ReadResponse(fd)), "HTTP/1.1 200 OK");
  close(fd);
  for (int s : idle) close(s);
}

TEST(GiftService, IdleAndTricklingConnectionsAreClosedWhenTheirTimeIsUp) {
  Service service({"--idle-seconds", "1", "--request-seconds", "1"});
  int silent = Connect(service.port());
  int trickle = Connect(service.port());
  ASSERT_GE(silent, 0);
  ASSERT_GE(trickle, 0);
  // A byte every 100 ms keeps the connection busy but never makes a request.
  const std::string head = "POST /gifts HTTP/1.1\r\nX-Slow: " + std::string(40, 'a');
  bool trickleClosed = false;
  std::string answer;
  for (size_t i = 0; i < head.size() && !trickleClosed; ++i) {
    SendAll(trickle, head.substr(i, 1));
    // The poll does two jobs: its timeout sets the pace of the bytes, and its return tells that an
    // answer or a close has arrived.
    pollfd p{trickle, POLLIN, 0};
    // A complete 408 returns with the flag still false. The loop then goes round again, and the
    // next read, which sees the close, replaces the answer with an empty text. That is why an
    // empty answer is accepted below.
    if (poll(&p, 1, 100) > 0) answer = ReadResponse(trickle, &trickleClosed, 1000);
  }
  // The 408 may be lost to the reset that the next trickled byte meets; the close is what counts.
  EXPECT_TRUE(answer.empty() || StatusLine(answer) == "HTTP/1.1 408 Request Timeout") << answer;
  EXPECT_TRUE(trickleClosed) << "a request may not take longer than its time";
  bool silentClosed = false;
  // A connection that never sent a byte is closed without any response, unlike the one that began
  // a request.
  EXPECT_EQ(ReadResponse(silent, &silentClosed), "");
  EXPECT_TRUE(silentClosed) << "an idle connection is let go";
  close(silent);
  close(trickle);
}

TEST(GiftService, RefusesBodiesTooLargeAndRequestsOfAmbiguousLength) {
  Service service;
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  const std::string start = "POST /gifts HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  // "email=1" is 7 bytes, so a Content-Length of 7 is correct by itself and the refusal must come
  // from what the case adds: a second length, in one case spelled with another capital, a
  // Transfer-Encoding or a folded line.
  const Case cases[] = {
      {"a body of half a gigabyte, refused from its length", start + "Content-Length: 500000000\r\n\r\nemail=",
       "HTTP/1.1 413 Payload Too Large"},
      {"a body of 2 KiB", start + "Content-Length: 2048\r\n\r\n" + std::string(2048, 'a'), "HTTP/1.1 413 Payload Too Large"},
      {"two lengths", start + "Content-Length: 7\r\nContent-Length: 7\r\n\r\nemail=1", "HTTP/1.1 400 Bad Request"},
      {"two different lengths", start + "Content-Length: 7\r\nContent-length: 0\r\n\r\nemail=1",
       "HTTP/1.1 400 Bad Request"},
      {"a length and chunks", start + "Content-Length: 7\r\nTransfer-Encoding: chunked\r\n\r\n7\r\nemail=1\r\n0\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"chunks alone", start + "Transfer-Encoding: chunked\r\n\r\n7\r\nemail=1\r\n0\r\n\r\n",
       "HTTP/1.1 411 Length Required"},
      {"a length that is not a number", start + "Content-Length: 7x\r\n\r\nemail=1", "HTTP/1.1 400 Bad Request"},
      {"a folded header", start + "Content-Length: 7\r\n X: y\r\n\r\nemail=1", "HTTP/1.1 400 Bad Request"},
      {"a head without end", start + "X: " + std::string(10000, 'a'), "HTTP/1.1 431 Request Header Fields Too Large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int fd = Connect(service.port());
    ASSERT_GE(fd, 0);
    SendAll(fd, c.request);
    bool closed = false;
    std::string r = ReadResponse(fd, &closed);
    EXPECT_EQ(StatusLine(r), c.status);
    EXPECT_NE(r.find("Connection: close"), std::string::npos);
    // The first read stops at the end of the refusal. This one waits for the close itself, and
    // would also pick up an answer if leftover body bytes were taken for a new request.
    ReadResponse(fd, &closed);
    EXPECT_TRUE(closed) << "nothing after a refused request is read as another";
    close(fd);
  }
  // This is the same process that has just refused all the cases above.
  int fd = Connect(service.port());
  SendAll(fd, GiftRequest("*1404"));
  EXPECT_EQ(StatusLine(ReadResponse(fd)), "HTTP/1.1 200 OK") << "and it serves on";
  close(fd);
}

TEST(GiftService, BadPortsAndCodesFilesAreNamedAndRefused) {
  const fs::path dir = fs::path(::testing::TempDir()) / "gift-service-codes";
  fs::create_directories(dir);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* codes;  // written to codes.json when set
    // Each fragment has to appear somewhere in the error output. The order and the words between
    // them are free.
    std::vector<std::string> said;
  };
  const std::string file = (dir / "codes.json").string();
  const std::string big = (dir / "big.json").string();
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before a service reads it. The codes written for each case below rely on the same thing.
  std::ofstream(big) << std::string(17 * 1024 * 1024, ' ');
  // Several values sit just past an edge: 4294967296 is 2^32, 100001 is one above the highest
  // amount of coins, and 2027-02-30 has the right shape but is not in the calendar. For the
  // repeated code and the oversized number, the message must still name the code concerned.
  const Case cases[] = {
      {"a port that is not a number", {"--port", "abc"}, nullptr, {"--port", "\"abc\"", "0 to 65535"}},
      {"a port too high", {"--port", "70000"}, nullptr, {"--port", "\"70000\""}},
      {"a negative port", {"--port", "-1"}, nullptr, {"--port", "\"-1\""}},
      {"a port with more after it", {"--port", "80x"}, nullptr, {"--port", "\"80x\""}},
      {"not JSON", {"--codes", file}, "{\n  \"*1\": [\n  oops", {file, "not valid JSON", "line 3"}},
      {"not an object", {"--codes", file}, "[1, 2]", {file, "object of codes"}},
      {"gifts not a list", {"--codes", file}, R"({"*1": {"item": 5}})", {file, "\"*1\"", "list of gifts"}},
      {"an item that is text", {"--codes", file}, R"({"*1": [{"category": -1, "item": "500"}]})",
       {file, "\"*1\"", "gift 1", "\"item\"", "whole number"}},
      {"a category with a fraction", {"--codes", file}, R"({"*2": [{"item": 1}, {"category": 1.5}]})",
       {file, "\"*2\"", "gift 2", "\"category\""}},
      {"an item beyond 32 bits", {"--codes", file}, R"({"*3": [{"item": 4294967296}]})", {file, "\"*3\"", "\"item\""}},
      {"a reason that is not text", {"--codes", file}, R"({"*4": [{"reason": 7}]})", {file, "\"*4\"", "\"reason\""}},
      {"a reason with an end line", {"--codes", file}, R"({"*5": [{"reason": "one\n--- two"}]})",
       {file, "\"*5\"", "\"reason\"", "\"---\""}},
      {"an unknown field", {"--codes", file}, R"({"*6": [{"amount": 5}]})", {file, "\"*6\"", "\"amount\""}},
      {"a missing file", {"--codes", (dir / "none.json").string()}, nullptr, {(dir / "none.json").string(), "cannot be read"}},
      {"a number too large for any type", {"--codes", file}, R"({"*1": [], "*9": [{"item": 1e400}]})",
       {file, "\"*9\"", "1e400"}},
      {"an endless device", {"--codes", "/dev/zero"}, nullptr, {"/dev/zero", "not a regular file"}},
      {"a file of 17 MiB", {"--codes", big}, nullptr, {big, "larger than 16 MiB"}},
      {"a folder", {"--codes", dir.string()}, nullptr, {dir.string(), "is a folder"}},
      {"a code given twice", {"--codes", file}, R"({"*1": [{"item": 5}], "*2": [], "*1": [{"item": 6}]})",
       {file, "\"*1\"", "given twice"}},
      {"coins beyond what the game takes", {"--codes", file}, R"({"*1": [{"category": -1, "item": 100001}]})",
       {file, "\"*1\"", "gift 1", "0 to 100000"}},
      {"negative coins", {"--codes", file}, R"({"*1": [{"category": -1, "item": -5}]})", {file, "\"*1\"", "-5"}},
      {"a category the game does not grant", {"--codes", file}, R"({"*1": [{"category": 704, "item": 1}]})",
       {file, "\"*1\"", "704"}},
      {"a code without its star", {"--codes", file}, R"({"1404": []})", {file, "\"1404\"", "\"*\""}},
      {"a code the keypad cannot type", {"--codes", file}, R"({"*12a": []})", {file, "\"*12a\""}},
      {"a limit of none", {"--codes", file}, R"({"*1": {"gifts": [], "limit": 0}})", {file, "\"*1\"", "\"limit\""}},
      {"an expiry that is no day", {"--codes", file}, R"({"*1": {"gifts": [], "expires": "2027-02-30"}})",
       {file, "\"*1\"", "\"expires\"", "YYYY-MM-DD"}},
      {"a code without gifts", {"--codes", file}, R"({"*1": {"limit": 5}})", {file, "\"*1\"", "\"gifts\""}},
      {"an unknown field of a code", {"--codes", file}, R"({"*1": {"gifts": [], "max": 5}})", {file, "\"*1\"", "\"max\""}},
      {"an origin with a path", {"--allow-origin", "http://127.0.0.1:8000/game"}, nullptr, {"--allow-origin", "/game"}},
      {"no connections per client", {"--max-per-client", "0"}, nullptr, {"--max-per-client", "\"0\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.codes) std::ofstream(file) << c.codes;
    Finished f = RunToEnd(c.args);
    // Exactly 2 is asked for, so a crash, a timeout (124) or a failed start doesn't pass as a
    // refusal.
    EXPECT_EQ(f.code, 2);
    EXPECT_EQ(f.out, "") << "it does not claim to listen";
    for (const auto& s : c.said) EXPECT_NE(f.err.find(s), std::string::npos) << s << " in: " << f.err;
    // The message must be in the service's own words, not the text of a parser exception passed
    // through.
    EXPECT_EQ(f.err.find("json.exception"), std::string::npos) << f.err;
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << "one line: " << f.err;
  }
}

TEST(GiftService, AReasonWithDashesInsideALineIsServed) {
  const fs::path file = fs::path(::testing::TempDir()) / "gift-service-dashes.json";
  // The request below sends no device and is counted under its address. A ledger left by an
  // earlier run would show *8 as already redeemed and the gift would not come.
  fs::remove(file.string() + ".ledger.db");
  std::ofstream(file) << R"({"*8": [{"category": -1, "item": 5, "reason": "a --- b\nc"}]})";
  Service service({"--codes", file.string()});
  int fd = Connect(service.port());
  SendAll(fd, GiftRequest("*8"));
  // The reason spans two lines, and its dashes stand in the middle of one. Only a line that begins
  // with "---" could be taken for the end of a gift, and such a reason is refused when the codes
  // are read.
  EXPECT_TRUE(ReadResponse(fd).ends_with("\r\n\r\ndone\n-1\n5\na --- b\nc\n---\n"));
  close(fd);
}

namespace {

// A codes file of its own with a fresh ledger beside it.
fs::path CodesFile(const std::string& name, const std::string& json) {
  // The ledger's name is derived from this one, so each test needs a name of its own. Calling this
  // again with the same name erases the redemptions, so it must come before the service starts and
  // not between two runs that should share them.
  const fs::path file = fs::path(::testing::TempDir()) / ("gift-service-" + name + ".json");
  fs::remove(file.string() + ".ledger.db");
  std::ofstream(file) << json;
  return file;
}

// Asks for `code` as `device` on a connection of its own; true when gifts came.
bool Redeem(int port, const std::string& code, const std::string& device) {
  int fd = Connect(port);
  if (fd < 0) return false;
  SendAll(fd, GiftRequest(code, "", device));
  std::string r = ReadResponse(fd);
  close(fd);
  // A code that is used up, expired or already redeemed is still answered with 200. Only the body
  // tells whether gifts came.
  EXPECT_EQ(StatusLine(r), "HTTP/1.1 200 OK") << r;
  // Looks for a first gift of category -1 right after "done", so it recognises only codes whose
  // first gift has that category.
  return r.find("\r\n\r\ndone\n-1\n") != std::string::npos;
}

}  // namespace

// Each device redeems a code once; a code's limit counts devices; an expired code gives nothing;
// all of it survives a restart of the service.
TEST(GiftService, RedemptionsAreOncePerDeviceWithinLimitAndDateAndSurviveARestart) {
  const fs::path file = CodesFile("ledger", R"({
    "*1": [{"category": -1, "item": 5, "reason": "free"}],
    "*2": {"gifts": [{"category": -1, "item": 7}], "limit": 2},
    "*3": {"gifts": [{"category": -1, "item": 9}], "expires": "2000-01-01"},
    "*4": {"gifts": [{"category": -1, "item": 9}], "expires": "2999-12-31", "limit": 1}})");
  {
    // The inner block ends this service before the second one opens the same codes file and
    // ledger.
    Service service({"--codes", file.string()});
    // The steps run in order and build on each other. For *2, aaaa takes the first place, its
    // repeat is refused without using one, bbbb takes the second, and cccc finds the limit of 2
    // reached.
    struct Step {
      const char* code;
      const char* device;
      bool gifts;
    } steps[] = {
        {"*1", "aaaa", true},  {"*1", "aaaa", false}, {"*1", "bbbb", true},  {"*2", "aaaa", true},
        {"*2", "aaaa", false}, {"*2", "bbbb", true},  {"*2", "cccc", false}, {"*3", "aaaa", false},
        {"*4", "cccc", true},  {"*4", "dddd", false},
    };
    for (const Step& step : steps) EXPECT_EQ(Redeem(service.port(), step.code, step.device), step.gifts) << step.code << " " << step.device;
    // A game that sends no device id is counted under its address.
    EXPECT_TRUE(Redeem(service.port(), "*1", ""));
    // The second request comes over a new connection with another source port and is still
    // refused, so the address alone is what counts.
    EXPECT_FALSE(Redeem(service.port(), "*1", ""));
  }
  EXPECT_TRUE(fs::exists(file.string() + ".ledger.db")) << "the ledger lies beside the codes file";
  Service again({"--codes", file.string()});
  EXPECT_FALSE(Redeem(again.port(), "*1", "aaaa")) << "a restart forgets no redemption";
  EXPECT_FALSE(Redeem(again.port(), "*2", "dddd")) << "nor a used-up limit";
  // A grant after the restart shows that the two refusals above come from the ledger and not from
  // a service that refuses everything.
  EXPECT_TRUE(Redeem(again.port(), "*1", "eeee"));
}

// Two services on one ledger, each asked at the same moment for the last redemption of the same
// codes by another device: every code is granted exactly once.
TEST(GiftService, TwoRequestsRacingForTheLastRedemptionGrantOne) {
  // Builds the codes *100 to *119, each good for one redemption, so every round of the race has a
  // fresh code. The gifts name no category, and the answers checked below show -1 for it.
  std::string json = "{";
  constexpr int kCodes = 20;
  for (int i = 0; i < kCodes; ++i)
    json += std::string(i ? "," : "") + "\"*" + std::to_string(100 + i) + "\": {\"gifts\": [{\"item\": 1}], \"limit\": 1}";
  const fs::path file = CodesFile("race", json + "}");
  // The two are separate processes that share only the ledger file, so a lock inside one process
  // would not be enough to keep the limit.
  Service one({"--codes", file.string()}), two({"--codes", file.string()});
  for (int i = 0; i < kCodes; ++i) {
    const std::string code = "*" + std::to_string(100 + i);
    int a = Connect(one.port()), b = Connect(two.port());
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Both requests are on their way before either answer is read.
    std::thread first([&] { SendAll(a, GiftRequest(code, "", "first")); });
    std::thread second([&] { SendAll(b, GiftRequest(code, "", "second")); });
    first.join();
    second.join();
    const std::string ra = ReadResponse(a), rb = ReadResponse(b);
    close(a);
    close(b);
    ASSERT_EQ(StatusLine(ra), "HTTP/1.1 200 OK") << ra;
    ASSERT_EQ(StatusLine(rb), "HTTP/1.1 200 OK") << rb;
    // Adds two truth values: 2 would mean that the limit was overrun, 0 that both devices were
    // turned away.
    const int granted = (ra.find("done\n-1\n1\n") != std::string::npos) + (rb.find("done\n-1\n1\n") != std::string::npos);
    EXPECT_EQ(granted, 1) << code;
  }
}

// HTTP/1.0 keeps a connection only when the client asked: then the answer says so, else it
// closes. HTTP/1.1 closes when asked.
TEST(GiftService, TheConnectionHeaderAnswersWhatTheClientAsked) {
  Service service;
  // A null connection sends no such header. A null answered means that the response must not
  // contain one at all.
  struct Case {
    const char* version;
    const char* connection;  // the request's header, or nothing
    const char* answered;    // the answer's header
    bool kept;
  } cases[] = {
      {"HTTP/1.0", "keep-alive", "Connection: keep-alive\r\n", true},
      {"HTTP/1.0", "Keep-Alive", "Connection: keep-alive\r\n", true},
      {"HTTP/1.0", nullptr, "Connection: close\r\n", false},
      {"HTTP/1.0", "close", "Connection: close\r\n", false},
      {"HTTP/1.1", "close", "Connection: close\r\n", false},
      {"HTTP/1.1", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + (c.connection ? c.connection : "-"));
    int fd = Connect(service.port());
    ASSERT_GE(fd, 0);
    std::string body = "email=*0";
    std::string request = std::string("POST /gifts ") + c.version + "\r\nHost: 127.0.0.1\r\n" +
                          (c.connection ? std::string("Connection: ") + c.connection + "\r\n" : "") +
                          "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // A kept connection gets a second request on the same socket, and only a connection that
    // really stayed open can answer it.
    for (int round = 0; round < (c.kept ? 2 : 1); ++round) {
      SendAll(fd, request);
      bool closed = false;
      std::string r = ReadResponse(fd, &closed);
      // The status line reads HTTP/1.1 even when the request was made with HTTP/1.0.
      ASSERT_EQ(StatusLine(r), "HTTP/1.1 200 OK") << round;
      if (c.answered) {
        EXPECT_NE(r.find(c.answered), std::string::npos) << r;
      } else {
        EXPECT_EQ(r.find("Connection:"), std::string::npos) << r;
      }
    }
    bool closed = false;
    if (!c.kept) {
      ReadResponse(fd, &closed, 2000);
      EXPECT_TRUE(closed) << "closed as it said";
    }
    close(fd);
  }
}

// One address holds at most --max-per-client connections; one more is told 503 and closed, while
// another address is served, and a connection let go frees its place.
TEST(GiftService, OneClientCannotTakeMoreThanItsShareOfConnections) {
  constexpr int kShare = 8;
  Service service({"--max-per-client", std::to_string(kShare)});
  std::vector<int> held;
  for (int i = 0; i < kShare; ++i) {
    int fd = Connect(service.port());
    ASSERT_GE(fd, 0);
    held.push_back(fd);
  }
  // The held ones are accepted in order: a request on the last proves they all are.
  SendAll(held.back(), GiftRequest("*0"));
  ASSERT_EQ(StatusLine(ReadResponse(held.back())), "HTTP/1.1 200 OK");
  // Connecting succeeds even above the cap, because the kernel accepts on the service's behalf.
  // The refusal shows only in what is read next.
  int extra = Connect(service.port());
  ASSERT_GE(extra, 0);
  bool closed = false;
  // Nothing has been sent on this socket, so the 503 answers the connection itself and not a
  // request.
  std::string r = ReadResponse(extra, &closed);
  EXPECT_EQ(StatusLine(r), "HTTP/1.1 503 Service Unavailable") << r;
  ReadResponse(extra, &closed, 2000);
  EXPECT_TRUE(closed);
  close(extra);
  int other = Connect(service.port(), "127.0.0.2");
  ASSERT_GE(other, 0) << "127.0.0.2 is this machine too";
  SendAll(other, GiftRequest("*1404", "", "other"));
  EXPECT_EQ(StatusLine(ReadResponse(other)), "HTTP/1.1 200 OK") << "another address is served";
  close(other);
  close(held.front());
  held.erase(held.begin());
  // The service sees the close when it next polls; a few tries give it the moment.
  std::string again;
  // The text starts empty, so the loop runs at least once. Fifty tries with 20 ms between them
  // give the service about a second to notice the close.
  for (int attempt = 0; attempt < 50 && StatusLine(again) != "HTTP/1.1 200 OK"; ++attempt) {
    int fd = Connect(service.port());
    SendAll(fd, GiftRequest("*0"));
    again = ReadResponse(fd);
    close(fd);
    if (StatusLine(again) != "HTTP/1.1 200 OK") std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(StatusLine(again), "HTTP/1.1 200 OK") << "a place let go is free again";
  for (int fd : held) close(fd);
}

// A browser game from the allowed origin may call the service: its preflight is answered and its
// posts carry the CORS headers; another origin gets none.
TEST(GiftService, ABrowserGameFromTheAllowedOriginMayCallIt) {
  const std::string origin = "http://127.0.0.1:8000";
  Service service({"--allow-origin", origin});
  int fd = Connect(service.port());
  ASSERT_GE(fd, 0);
  // The preflight, the allowed post and the foreign post all use one connection, so the 204 must
  // leave it open and its end must be clear without a body.
  SendAll(fd, "OPTIONS /gifts HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: " + origin +
                  "\r\nAccess-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: content-type\r\n\r\n");
  std::string preflight = ReadResponse(fd);
  EXPECT_EQ(StatusLine(preflight), "HTTP/1.1 204 No Content");
  // Each text includes the line end, so a longer value, such as an extra method in the list, would
  // not match.
  for (const char* header : {"Access-Control-Allow-Origin: http://127.0.0.1:8000\r\n",
                             "Access-Control-Allow-Methods: POST, OPTIONS\r\n", "Access-Control-Allow-Headers: Content-Type\r\n"})
    EXPECT_NE(preflight.find(header), std::string::npos) << header << " in " << preflight;
  SendAll(fd, GiftRequest("*1404", "Origin: " + origin + "\r\n", "browser"));
  std::string post = ReadResponse(fd);
  EXPECT_EQ(StatusLine(post), "HTTP/1.1 200 OK");
  EXPECT_NE(post.find("Access-Control-Allow-Origin: http://127.0.0.1:8000\r\n"), std::string::npos) << post;
  EXPECT_TRUE(post.ends_with("\r\n\r\ndone\n-1\n500\nهدیهٔ سال نو از استودیوی کاول\n---\n")) << post;
  // The foreign origin is still served with 200. Only the header is missing, and it is the browser
  // that then keeps the answer from the page.
  SendAll(fd, GiftRequest("*0", "Origin: http://elsewhere.example\r\n", "browser"));
  std::string foreign = ReadResponse(fd);
  EXPECT_EQ(StatusLine(foreign), "HTTP/1.1 200 OK");
  EXPECT_EQ(foreign.find("Access-Control-Allow-Origin"), std::string::npos) << foreign;
  close(fd);
  // Despite its name this is a running service, one started without --allow-origin. The shorter
  // search text below rules out every Access-Control header, not just the one for the origin.
  Service closed;
  fd = Connect(closed.port());
  SendAll(fd, GiftRequest("*0", "Origin: " + origin + "\r\n", "browser"));
  EXPECT_EQ(ReadResponse(fd).find("Access-Control"), std::string::npos) << "no origin is allowed unless asked";
  close(fd);
}
