/*
 * Runs one HTTP GET per request on a worker thread with its own curl multi handle, and builds the
 * version and manifest requests on top of it. The constructor starts the thread, which gathers the
 * body into a shared Worker, judges the answer, runs the optional check and hands a closure to
 * Deliver. That closure copies the outcome into the request and calls its completion, unless the
 * request was destroyed in the meantime. The two package requests then validate the content in
 * their own Finish and pass the result on to their own completion.
 */
#include "engine/assets/RemoteRequest.h"

#include <curl/curl.h>

#include <atomic>

#include "engine/assets/Curl.h"
#include "engine/core/Log.h"
#include "engine/net/TransferRules.h"

namespace engine::assets {

// Held through shared_ptr by the request, its thread and the delivered closure, so a closure that
// runs late still finds valid memory. The thread fills body and tooLong; the closure reads body
// after the transfer has ended.
struct RemoteRequest::Worker {
  CURLM* multi = nullptr;
  std::atomic<bool> abort{false};
  RemoteRequest* owner = nullptr;  // touched on the main thread only; null once the request is gone
  size_t maxBytes = 0;
  std::string body;
  bool tooLong = false;
};

namespace {

// Returning less than the bytes offered makes libcurl end the transfer with a write error; tooLong
// records the real cause. With a limit of 1024 and 1000 bytes held, a chunk of 24 is taken and one
// of 25 is refused.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* worker = static_cast<RemoteRequest::Worker*>(user);
  const size_t bytes = size * count;
  if (worker->body.size() + bytes > worker->maxBytes) {
    worker->tooLong = true;
    return 0;
  }
  worker->body.append(data, bytes);
  return bytes;
}

}  // namespace

RemoteRequest::RemoteRequest(std::string url, RemoteRequestOptions options) : url_(std::move(url)) {
  Curl::EnsureReady();
  // libcurl reads a total time-out of 0 as no limit, so such values are replaced before they reach
  // it.
  if (options.timeoutMs <= 0) {
    const int fallback = RemoteRequestOptions{}.timeoutMs;
    Log::Warning("request " + url_ + ": time-out of " + std::to_string(options.timeoutMs) +
                 " ms is not positive; using " + std::to_string(fallback) + " ms");
    options.timeoutMs = fallback;
  }
  // Worked out before options is moved into the thread. A refused URL is still reported through
  // Deliver, like other failures, and no curl handle is made for the transfer.
  const std::string refusal = net::TransferRefusal(url_, options.plainHttpHosts);
  worker_ = std::make_shared<Worker>();
  // Created before the thread starts, so the destructor has a handle to wake however early it
  // runs.
  worker_->multi = curl_multi_init();
  worker_->owner = this;
  worker_->maxBytes = options.maxBytes;
  // The thread gets its own copies and never reads the request's members; only the delivered
  // closures reach the request, through worker->owner.
  thread_ = std::thread([worker = worker_, url = url_, options = std::move(options), refusal]() {
    if (!refusal.empty()) {
      Deliver(options.post, [worker, error = "refused URL: " + refusal]() {
        RemoteRequest* self = worker->owner;
        if (self == nullptr) return;
        self->error_ = error;
        self->status_ = RequestStatus::Failed;
        Log::Warning("request " + self->url_ + " failed: " + error);
        if (self->completion_) self->completion_(*self);
      });
      return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Without this libcurl may use signals for time-outs, which does not suit a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Refuses early when the server announces a larger length; CollectBody enforces the same limit
    // on bodies whose length is not announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, worker.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_multi_add_handle(worker->multi, easy);

    CURLcode result = CURLE_OK;
    bool done = false;
    // The multi interface is used for a single transfer because its wait can be interrupted by
    // curl_multi_wakeup, which a blocking curl_easy_perform does not offer.
    while (!done && !worker->abort) {
      int running = 0;
      curl_multi_perform(worker->multi, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(worker->multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
          result = message->data.result;
          done = true;
        }
      }
      // Sleeps until there is socket activity, a wake-up or one second has passed. A wake-up sent
      // just before the poll makes it return at once, so an abort is not missed.
      if (!done) curl_multi_poll(worker->multi, nullptr, 0, 1000, nullptr);
    }

    long httpStatus = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &httpStatus);
    std::string error;
    // The size test comes before the general curl error, since a chunk refused by CollectBody
    // would otherwise show up as a plain write error. Redirects are not followed by default, so a
    // 302 ends as "HTTP status 302".
    if (!done) {
      error = "cancelled";
    } else if (worker->tooLong || result == CURLE_FILESIZE_EXCEEDED) {
      error = "answer longer than the limit of " + std::to_string(worker->maxBytes) + " bytes";
    } else if (result != CURLE_OK) {
      error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    } else if (httpStatus != 200) {
      error = "HTTP status " + std::to_string(httpStatus);
    }
    curl_multi_remove_handle(worker->multi, easy);
    curl_easy_cleanup(easy);
    // The request is being destroyed and its destructor waits in join, so the check is skipped and
    // nothing is delivered.
    if (worker->abort) return;
    if (error.empty() && options.check) error = options.check(url, worker->body);

    Deliver(options.post, [worker, httpStatus, error = std::move(error)]() {
      RemoteRequest* self = worker->owner;
      if (self == nullptr) return;
      self->httpStatus_ = httpStatus;
      self->error_ = error;
      // A failed request exposes an empty body, even when the server sent an error page.
      self->body_ = error.empty() ? std::move(worker->body) : std::string();
      self->status_ = error.empty() ? RequestStatus::Succeeded : RequestStatus::Failed;
      if (!error.empty()) Log::Warning("request " + self->url_ + " failed: " + error);
      if (self->completion_) self->completion_(*self);
    });
  });
}

RemoteRequest::~RemoteRequest() {
  // The order matters: clearing owner silences a closure already posted, abort must be set before
  // the wake-up so that the woken loop sees it, and the multi handle may go only after the join
  // because the thread uses it until then.
  worker_->owner = nullptr;
  worker_->abort = true;
  curl_multi_wakeup(worker_->multi);
  if (thread_.joinable()) thread_.join();
  curl_multi_cleanup(worker_->multi);
}

// Without a stamp the URL is unchanged. With stamp 5, "a/b" becomes "a/b?stamp=5" and "a/b?x=1"
// becomes "a/b?x=1&stamp=5".
std::string RemoteRequest::WithStamp(const std::string& url, const std::optional<std::string>& stamp) {
  if (!stamp) return url;
  return url + (url.find('?') == std::string::npos ? "?" : "&") + "stamp=" + Curl::Escape(*stamp);
}

namespace {

RemoteRequestOptions SmallRequest(int timeoutMs, PostToMain post, size_t maxBytes,
                                  std::set<std::string> plainHttpHosts) {
  RemoteRequestOptions options;
  options.timeoutMs = timeoutMs;
  options.post = std::move(post);
  options.maxBytes = maxBytes;
  options.plainHttpHosts = std::move(plainHttpHosts);
  return options;
}

RemoteRequestOptions ManifestRequest(int timeoutMs, PostToMain post, std::set<std::string> plainHttpHosts,
                                     std::shared_ptr<std::optional<Manifest>> parsed) {
  RemoteRequestOptions options =
      SmallRequest(timeoutMs, std::move(post), Manifest::kMaxBytes, std::move(plainHttpHosts));
  options.check = [parsed = std::move(parsed)](const std::string& url,
                                               const std::string& body) -> std::string {
    *parsed = Manifest::Parse(body, url);
    return *parsed ? std::string() : std::string("the manifest was refused");
  };
  return options;
}

// Text of whitespace alone gives an empty string. For " 1.2\n" begin is 1 and end is 3, so three
// characters are kept.
std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

RemoteVersionRequest::RemoteVersionRequest(const std::string& packageUrl, const std::string& package,
                                           int timeoutMs, std::optional<std::string> stamp, PostToMain post,
                                           std::set<std::string> plainHttpHosts)
    : package_(package),
      request_(RemoteRequest::WithStamp(packageUrl + "/" + Curl::Escape(Manifest::VersionFileName(package)),
                                        stamp),
               SmallRequest(timeoutMs, std::move(post), 1024, std::move(plainHttpHosts))) {
  request_.OnCompleted([this](const RemoteRequest& request) { Finish(request); });
}

void RemoteVersionRequest::Finish(const RemoteRequest& request) {
  if (request.Status() == RequestStatus::Succeeded) {
    const std::string version = Trimmed(request.Body());
    // The version becomes part of the manifest's file name, so anything but a plain name is
    // refused here.
    if (Manifest::IsSafeName(version)) {
      version_ = version;
      status_ = RequestStatus::Succeeded;
    } else {
      error_ = "the version file does not hold a plain version name";
    }
  } else {
    error_ = request.Error();
  }
  if (status_ != RequestStatus::Succeeded) {
    status_ = RequestStatus::Failed;
    Log::Error("version request of package " + package_ + " failed: " + error_);
  }
  if (completion_) completion_(*this);
}

// parsed_ is declared before request_, so it already exists when the initializer shares it with
// the check on the worker thread.
RemoteManifestRequest::RemoteManifestRequest(const std::string& packageUrl, const std::string& package,
                                             const std::string& version, int timeoutMs,
                                             std::optional<std::string> stamp, PostToMain post,
                                             std::set<std::string> plainHttpHosts)
    : package_(package),
      version_(version),
      request_(RemoteRequest::WithStamp(
                   packageUrl + "/" + Curl::Escape(Manifest::ManifestFileName(package, version)), stamp),
               ManifestRequest(timeoutMs, std::move(post), std::move(plainHttpHosts), parsed_)) {
  request_.OnCompleted([this](const RemoteRequest& request) { Finish(request); });
}

void RemoteManifestRequest::Finish(const RemoteRequest& request) {
  if (request.Status() != RequestStatus::Succeeded) {
    error_ = request.Error();
  } else if (std::optional<Manifest>& manifest = *parsed_; manifest) {
    // A manifest can parse well and still be the wrong one, for instance when the server answers a
    // request for version 1.2 with the manifest of 1.1.
    if (manifest->package != package_ || manifest->version != version_) {
      error_ = "the manifest is for " + manifest->package + " " + manifest->version;
    } else {
      manifest_ = std::move(manifest);
      status_ = RequestStatus::Succeeded;
    }
  } else {
    error_ = "the manifest was refused";
  }
  if (status_ != RequestStatus::Succeeded) {
    status_ = RequestStatus::Failed;
    Log::Error("manifest request of package " + package_ + " " + version_ + " failed: " + error_);
  }
  if (completion_) completion_(*this);
}

}  // namespace engine::assets
