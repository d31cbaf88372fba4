/*
 * Sends form posts with libcurl, one worker thread per request, and hands the results back through
 * Poll(). PostForm() lists a job and starts its worker, which runs PostFormNow() and stores the
 * result under the client's mutex; Poll() later takes finished jobs off the list, joins their
 * threads and runs the callbacks. Cancelling goes through a token shared by client and worker, so
 * a transfer can be stopped while it waits for the network. A job leaves the list in Poll() or in
 * the destructor, and both join its worker before freeing it.
 */
#include "engine/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/network_library.h"

namespace engine {
namespace {

// libcurl's calls, from the library loaded when the first request is made.
const NetworkLibrary* Net() { return NetworkLibrary::Get(); }

// What the two libcurl callbacks collect for one request. It sits on PostFormNow()'s stack and
// outlives the handle that points at it.
struct Transfer {
  std::string body;
  std::string statusLine;
  size_t limit = 0;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // An answer of exactly the limit passes: with a limit of 1000 and 900 bytes held, a piece of 100
  // is kept and one of 101 sets the flag.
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
  // libcurl passes one header line per call without a terminating null, so the length must come
  // from the arguments.
  std::string line(data, n);
  // The last status line wins (a redirect or "100 Continue" comes first).
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    t->statusLine = line;
  }
  return n;
}

}  // namespace

// A request that may be dropped from another thread: the flag is read between the steps of the
// transfer, and the wake-up ends a wait for the network at once.
struct HttpClient::CancelToken {
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  CURLM* multi = nullptr;  // set while the transfer runs

  // The flag is set before the mutex is taken: a worker that has not yet published its handle
  // meets the flag on its first pass, and one that has is woken from its wait. The mutex keeps the
  // handle from being freed during the wake-up.
  void Cancel() {
    cancelled = true;
    std::lock_guard lock(mutex);
    if (multi) Net()->multi_wakeup(multi);
  }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  // Pending requests are dropped, so their workers end at once instead of within time limits.
  std::vector<std::unique_ptr<Job>> jobs;
  {
    std::lock_guard lock(mutex_);
    // The jobs are moved out because a worker locks this same mutex to store its result; joining
    // while holding it would deadlock.
    jobs = std::move(jobs_);
  }
  for (auto& j : jobs) j->cancel->Cancel();
  for (auto& j : jobs)
    if (j->worker.joinable()) j->worker.join();
}

namespace {

// Runs one transfer to its end, or until it is cancelled (then false).
bool RunTransfer(CURL* curl, HttpClient::CancelToken* cancel, CURLcode& code);

}  // namespace

HttpResult HttpClient::PostFormNow(const std::string& url,
                                   const std::vector<std::pair<std::string, std::string>>& fields,
                                   const HttpSettings& settings, CancelToken* cancel) {
  HttpResult result;
  const NetworkLibrary* net = Net();
  if (!net) {
    result.error = NetworkLibrary::Problem();
    return result;
  }
  CURL* curl = net->easy_init();
  if (!curl) {
    result.error = "the network library could not start";
    return result;
  }
  std::string form;
  for (const auto& [key, value] : fields) {
    // Escaping keeps a '&' or '=' inside a value from splitting it: {"a", "x&y"} and {"b", "1 2"}
    // become a=x%26y&b=1%202.
    char* k = net->easy_escape(curl, key.c_str(), static_cast<int>(key.size()));
    char* v = net->easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
    if (!form.empty()) form += '&';
    form += std::string(k ? k : "") + "=" + (v ? v : "");
    net->free_string(k);
    net->free_string(v);
  }
  Transfer t;
  t.limit = settings.maxBodyBytes;
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  net->easy_setopt(curl, CURLOPT_URL, url.c_str());
  // libcurl does not copy this text, so the string has to live until the transfer is over.
  net->easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
  net->easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
  net->easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  net->easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  net->easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  net->easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  net->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  net->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
  net->easy_setopt(curl, CURLOPT_TIMEOUT, settings.totalTimeoutSeconds);
  // Transfers run on worker threads, where libcurl must not use signals for its time limits.
  net->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  net->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, settings.verifyTls ? 1L : 0L);
  net->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, settings.verifyTls ? 2L : 0L);
  if (!settings.caBundle.empty()) net->easy_setopt(curl, CURLOPT_CAINFO, settings.caBundle.c_str());
  net->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  const bool secure = url.rfind("https://", 0) == 0;
  net->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  net->easy_setopt(curl, CURLOPT_MAXREDIRS, settings.maxRedirects);
  net->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  // A form posted to a moved address is posted again there (libcurl would turn it into a GET).
  net->easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
  CURLcode code = CURLE_OK;
  const bool completed = RunTransfer(curl, cancel, code);
  // Read before the cleanup frees the handle; it is 0 when no answer came.
  net->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  net->easy_cleanup(curl);
  // The order of these checks matters: a stop in OnBody() also makes libcurl report a write error,
  // so the size is tested before the code to give the clearer text.
  if (!completed) {
    result.error = "the request was cancelled";
  } else if (t.tooLarge) {
    result.error = "the answer is larger than " + std::to_string(settings.maxBodyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    result.error = errorBuffer[0] ? errorBuffer : net->easy_strerror(code);
  } else if (result.status >= 300) {
    result.error = t.statusLine.empty() ? "HTTP status " + std::to_string(result.status) : t.statusLine;
  } else {
    result.ok = true;
    result.body = std::move(t.body);
  }
  return result;
}

namespace {

// The return value tells only whether the transfer was cancelled; a failure returns true with its
// reason in the code. Without a token it simply blocks until libcurl is done.
bool RunTransfer(CURL* curl, HttpClient::CancelToken* cancel, CURLcode& code) {
  const NetworkLibrary* net = Net();
  if (!cancel) {
    code = net->easy_perform(curl);
    return true;
  }
  CURLM* multi = net->multi_init();
  if (!multi) {
    code = CURLE_OUT_OF_MEMORY;
    return true;
  }
  net->multi_add_handle(multi, curl);
  {
    std::lock_guard lock(cancel->mutex);
    cancel->multi = multi;
  }
  code = CURLE_OK;
  // Starts at 1 so that the flag is checked before any network work.
  int running = 1;
  bool completed = true;
  while (running > 0) {
    if (cancel->cancelled) {
      completed = false;
      break;
    }
    if (net->multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    // Waits for the network, for at most a second (libcurl's own time limits still apply), or
    // until Cancel() wakes it.
    if (running > 0) net->multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // The transfer's own result arrives as a message. After a cancel or a failed step there is none
  // to wait for, and the code set above stands.
  if (completed && running == 0) {
    int left = 0;
    while (CURLMsg* message = net->multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) code = message->data.result;
  }
  {
    std::lock_guard lock(cancel->mutex);
    // Cleared before the cleanup below, so that Cancel() cannot wake a handle already freed.
    cancel->multi = nullptr;
  }
  net->multi_remove_handle(multi, curl);
  net->multi_cleanup(multi);
  return completed;
}

}  // namespace

int HttpClient::PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                         std::function<void(const HttpResult&)> done) {
  auto job = std::make_unique<Job>();
  Job* raw = job.get();
  raw->done = std::move(done);
  raw->cancel = std::make_shared<CancelToken>();
  {
    std::lock_guard lock(mutex_);
    raw->id = ++nextId_;
    jobs_.push_back(std::move(job));
  }
  // The worker gets a copy, so later changes to the settings affect new requests only.
  HttpSettings s = settings;
  std::shared_ptr<CancelToken> cancel = raw->cancel;
  raw->worker = std::thread([this, raw, url, fields, s, cancel] {
    HttpResult r = PostFormNow(url, fields, s, cancel.get());
    // Result and flag change under one lock, so Poll() never sees a finished job without its
    // result.
    std::lock_guard lock(mutex_);
    raw->result = std::move(r);
    raw->finished = true;
  });
  return raw->id;
}

void HttpClient::Cancel(int request) {
  std::lock_guard lock(mutex_);
  for (auto& j : jobs_)
    if (j->id == request) j->cancel->Cancel();
}

void HttpClient::CancelAll() {
  std::lock_guard lock(mutex_);
  for (auto& j : jobs_) j->cancel->Cancel();
}

void HttpClient::Poll() {
  std::vector<std::unique_ptr<Job>> finished;
  {
    std::lock_guard lock(mutex_);
    // The stable order keeps callbacks in the order of the requests: with 1 and 3 finished, 2
    // stays listed and 1 runs before 3.
    auto keep = std::stable_partition(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->finished; });
    for (auto it = keep; it != jobs_.end(); ++it) finished.push_back(std::move(*it));
    jobs_.erase(keep, jobs_.end());
  }
  // Runs without the lock, so a callback may itself call PostForm() or Cancel().
  for (auto& j : finished) {
    if (j->worker.joinable()) j->worker.join();
    if (j->done && !j->cancel->cancelled) j->done(j->result);
  }
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex_);
  // A finished job still counts until Poll() takes it off the list.
  return jobs_.size();
}

}  // namespace engine
