#include "engine/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

struct Transfer {
  std::string body;
  std::string statusLine;
  size_t limit = 0;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->limit) {
    t->tooLarge = true;
    return 0;  // stops the transfer
  }
  t->body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  // The last status line wins (a redirect or "100 Continue" comes first).
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    t->statusLine = line;
  }
  return n;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

}  // namespace

HttpClient::HttpClient() { static CurlGlobal global; }

HttpClient::~HttpClient() {
  // Requests have time limits; their workers end within them.
  std::vector<std::unique_ptr<Job>> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs = std::move(jobs_);
  }
  for (auto& j : jobs)
    if (j->worker.joinable()) j->worker.join();
}

HttpResult HttpClient::PostFormNow(const std::string& url,
                                   const std::vector<std::pair<std::string, std::string>>& fields,
                                   const HttpSettings& settings) {
  HttpResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "the network library could not start";
    return result;
  }
  std::string form;
  for (const auto& [key, value] : fields) {
    char* k = curl_easy_escape(curl, key.c_str(), static_cast<int>(key.size()));
    char* v = curl_easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
    if (!form.empty()) form += '&';
    form += std::string(k ? k : "") + "=" + (v ? v : "");
    curl_free(k);
    curl_free(v);
  }
  Transfer t;
  t.limit = settings.maxBodyBytes;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, settings.totalTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, settings.verifyTls ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, settings.verifyTls ? 2L : 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  const bool secure = url.rfind("https://", 0) == 0;
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, settings.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  // A form posted to a moved address is posted again there (libcurl would turn it into a GET).
  curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);
  if (t.tooLarge) {
    result.error = "the answer is larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  } else if (result.status >= 300) {
    result.error = t.statusLine.empty() ? "HTTP status " + std::to_string(result.status) : t.statusLine;
  } else {
    result.ok = true;
    result.body = std::move(t.body);
  }
  return result;
}

void HttpClient::PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                          std::function<void(const HttpResult&)> done) {
  auto job = std::make_unique<Job>();
  Job* raw = job.get();
  raw->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  HttpSettings s = settings;
  raw->worker = std::thread([this, raw, url, fields, s] {
    HttpResult r = PostFormNow(url, fields, s);
    std::lock_guard lock(mutex_);
    raw->result = std::move(r);
    raw->finished = true;
  });
}

void HttpClient::Poll() {
  std::vector<std::unique_ptr<Job>> finished;
  {
    std::lock_guard lock(mutex_);
    auto keep = std::stable_partition(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->finished; });
    for (auto it = keep; it != jobs_.end(); ++it) finished.push_back(std::move(*it));
    jobs_.erase(keep, jobs_.end());
  }
  for (auto& j : finished) {
    if (j->worker.joinable()) j->worker.join();
    if (j->done) j->done(j->result);
  }
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace engine
