// The HTTP client in the browser: the same form posts as engine/http.cpp, sent with the
// browser's fetch(). The answer comes back to the page's event loop, is kept here, and is handed
// to its callback by Poll() on the next frame, as the desktop client's worker answers are.
// The error texts follow the desktop client's: the status line for an HTTP status of 300 or
// more, a connect failure naming the host, a time limit naming its length, and a too-large
// answer naming the limit.

#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/http.h"

namespace engine {

struct HttpClient::CancelToken {
  std::atomic<bool> cancelled{false};
};

namespace {

// Every client that may get answers (the browser answers by request number).
std::vector<HttpClient*>& Clients() {
  static std::vector<HttpClient*> clients;
  return clients;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  // As curl_easy_escape: every byte but the unreserved ones as %XX.
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    for (const std::string* part : {&key, &value}) {
      for (unsigned char c : *part) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
          out += static_cast<char>(c);
        } else {
          out += '%';
          out += hex[c >> 4];
          out += hex[c & 15];
        }
      }
      if (part == &key) out += '=';
    }
  }
  return out;
}

}  // namespace

}  // namespace engine

// Starts the request in the page; kavel_http_answer() is called with its end.
EM_JS(void, kavel_http_start,
      (int client, int id, const char* url, const char* body, int connectMs, int totalMs, int maxBytes), {
  const address = UTF8ToString(url);
  const form = UTF8ToString(body);
  const done = (ok, status, bytes, error) => {
    const n = bytes ? bytes.length : 0;
    const data = _malloc(n + 1);
    if (n) HEAPU8.set(bytes, data);
    const text = allocateUTF8(error || "");
    _kavel_http_answer(client, id, ok ? 1 : 0, status, data, n, text);
    _free(data);
    _free(text);
  };
  let host = address;
  try { host = new URL(address).host; } catch (e) {}
  const abort = new AbortController();
  let why = "";
  /* fetch() has no connect time of its own: the first time limit covers the wait for the head of
     the answer, the second the whole transfer. */
  const connectTimer = setTimeout(() => { why = "Connection timed out after " + connectMs + " milliseconds"; abort.abort(); }, connectMs);
  const totalTimer = setTimeout(() => { why = "Operation timed out after " + totalMs + " milliseconds"; abort.abort(); }, totalMs);
  const end = () => { clearTimeout(connectTimer); clearTimeout(totalTimer); };
  const scheme = address.split(":")[0].toLowerCase();
  if (scheme !== "http" && scheme !== "https") {
    end();
    done(false, 0, null, "Protocol \"" + address.split(":")[0] + "\" not supported or disabled");
    return;
  }
  fetch(address, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: form,
    signal: abort.signal,
    redirect: "follow",
    cache: "no-store",
    credentials: "omit",
  }).then(async (response) => {
    clearTimeout(connectTimer);
    const reader = response.body ? response.body.getReader() : null;
    const parts = [];
    let size = 0;
    if (reader) {
      for (;;) {
        const { value, done: finished } = await reader.read();
        if (finished) break;
        size += value.length;
        if (size > maxBytes) {
          abort.abort();
          end();
          done(false, response.status, null, "the answer is larger than " + maxBytes + " bytes");
          return;
        }
        parts.push(value);
      }
    }
    end();
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    if (response.status >= 300) {
      done(false, response.status, null, "HTTP/1.1 " + response.status + (response.statusText ? " " + response.statusText : ""));
    } else {
      done(true, response.status, bytes, "");
    }
  }).catch((e) => {
    end();
    done(false, 0, null, why || ("Failed to connect to " + host + ": " + (e && e.message ? e.message : "the browser refused the request")));
  });
});

extern "C" EMSCRIPTEN_KEEPALIVE void kavel_http_answer(int client, int id, int ok, int status, const char* data, int size,
                                                      const char* error) {
  auto& clients = engine::Clients();
  if (client < 0 || client >= static_cast<int>(clients.size()) || !clients[client]) return;
  engine::HttpResult r;
  r.ok = ok != 0;
  r.status = status;
  if (r.ok)
    r.body.assign(data, static_cast<size_t>(size));
  else
    r.error = error;
  clients[client]->Answered(id, std::move(r));
}

namespace engine {

HttpClient::HttpClient() {
  auto& clients = Clients();
  clients.push_back(this);
  slot_ = static_cast<int>(clients.size()) - 1;
}

HttpClient::~HttpClient() {
  // Answers that arrive later find no client and are dropped.
  Clients()[slot_] = nullptr;
}

HttpResult HttpClient::PostFormNow(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                                   const HttpSettings&, CancelToken*) {
  HttpResult r;
  r.error = "a request cannot wait for its answer in the browser";
  return r;
}

int HttpClient::PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                         std::function<void(const HttpResult&)> done) {
  auto job = std::make_unique<Job>();
  Job* raw = job.get();
  raw->done = std::move(done);
  raw->cancel = std::make_shared<CancelToken>();
  raw->id = ++nextId_;
  jobs_.push_back(std::move(job));
  const std::string form = FormEncode(fields);
  auto ms = [](long seconds) { return static_cast<int>(std::clamp(seconds, 1L, 3600L) * 1000); };
  kavel_http_start(slot_, raw->id, url.c_str(), form.c_str(), ms(settings.connectTimeoutSeconds),
                   ms(settings.totalTimeoutSeconds), static_cast<int>(std::min<size_t>(settings.maxBodyBytes, INT32_MAX)));
  return raw->id;
}

void HttpClient::Answered(int id, HttpResult result) {
  for (auto& j : jobs_)
    if (j->id == id && !j->finished) {
      j->result = std::move(result);
      j->finished = true;
    }
}

void HttpClient::Cancel(int request) {
  // The browser's answer is dropped when it comes.
  for (auto& j : jobs_)
    if (j->id == request) {
      j->cancel->cancelled = true;
      j->finished = true;
    }
}

void HttpClient::CancelAll() {
  for (auto& j : jobs_) {
    j->cancel->cancelled = true;
    j->finished = true;
  }
}

void HttpClient::Poll() {
  std::vector<std::unique_ptr<Job>> finished;
  auto keep = std::stable_partition(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->finished; });
  for (auto it = keep; it != jobs_.end(); ++it) finished.push_back(std::move(*it));
  jobs_.erase(keep, jobs_.end());
  for (auto& j : finished)
    if (j->done && !j->cancel->cancelled) j->done(j->result);
}

size_t HttpClient::Pending() const { return jobs_.size(); }

}  // namespace engine

// For the page's tests: one form post through a client of its own, with the answer handed to the
// page's Module.kavelHttpAnswer(ok, status, body, error) from kavel_web_http_poll().
namespace {
engine::HttpClient& ProbeClient() {
  static engine::HttpClient client;
  return client;
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int kavel_web_http_post(const char* url, const char* email, int maxBytes,
                                                       int totalSeconds) {
  auto& client = ProbeClient();
  client.settings.maxBodyBytes = static_cast<size_t>(maxBytes);
  client.settings.totalTimeoutSeconds = totalSeconds;
  return client.PostForm(url, {{"email", email}}, [](const engine::HttpResult& r) {
    EM_ASM({ Module["kavelHttpAnswer"]($0, $1, UTF8ToString($2), UTF8ToString($3)); }, r.ok ? 1 : 0,
           static_cast<int>(r.status), r.body.c_str(), r.error.c_str());
  });
}

extern "C" EMSCRIPTEN_KEEPALIVE void kavel_web_http_poll() { ProbeClient().Poll(); }
