#pragma once
// Form posts over HTTP(S) with libcurl on worker threads. The answer (the body, or one error
// text) is handed back on the main loop by Poll(), which the frame loop calls every frame.
// Every failure reaches the caller as one text: libcurl's own ("Could not resolve host: NAME",
// "Failed to connect to ..."), or for an HTTP status of 400 or more the status line
// ("HTTP/1.1 404 Not Found"), and so does a redirect that is not followed.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpResult {
  bool ok = false;
  long status = 0;
  std::string body;   // when ok
  std::string error;  // when not
};

struct HttpSettings {
  long connectTimeoutSeconds = 10;
  long totalTimeoutSeconds = 30;
  size_t maxBodyBytes = 1 << 20;
  // A moved address is followed this many times (an HTTPS address only to HTTPS); an answer that
  // is still a redirect after them is an error.
  long maxRedirects = 3;
  bool verifyTls = true;
  // A PEM file of the certificate authorities trusted for HTTPS. Empty: libcurl's own default,
  // the system's bundle (a desktop has one; Android has none libcurl can read, so the app ships
  // one and passes its path).
  std::string caBundle;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpSettings settings;

  // Posts the fields URL-encoded (UTF-8); `done` runs later on the main loop, from Poll().
  // Returns the request's number, for Cancel().
  int PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
               std::function<void(const HttpResult&)> done);
  // Drops a request at once: its connection is closed and its callback never runs. Unknown or
  // finished numbers are ignored.
  void Cancel(int request);
  // Drops every pending request (the game is quitting); the destructor does the same.
  void CancelAll();
  // Hands finished answers to their callbacks (main thread).
  void Poll();
  // Requests whose workers have not ended yet (cancelled ones end within moments).
  size_t Pending() const;

  // The request itself, blocking unless cancelled (a worker runs it); public for tests of the
  // error texts.
  struct CancelToken;
#ifdef __EMSCRIPTEN__
  // In the browser (engine/http_web.cpp): the page hands a request's answer over here, and
  // Poll() passes it on at the next frame.
  void Answered(int request, HttpResult result);
#endif
  static HttpResult PostFormNow(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                                const HttpSettings& settings, CancelToken* cancel = nullptr);

 private:
  struct Job {
    int id = 0;
    std::thread worker;
    bool finished = false;
    HttpResult result;
    std::function<void(const HttpResult&)> done;
    std::shared_ptr<CancelToken> cancel;
  };
  int nextId_ = 0;
#ifdef __EMSCRIPTEN__
  int slot_ = -1;  // this client's place in the list the page's answers are matched against
#endif
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace engine
