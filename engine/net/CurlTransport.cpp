/*
 * Runs HTTP transfers on a single worker thread that owns all use of the curl handles once they
 * are queued. Start and Cancel only put work in queues under a mutex and wake the worker, which
 * takes the queues, drives curl and hands each finished transfer to Finish. The done callback
 * therefore runs on the worker thread, and a slow one holds up the other transfers. Cancelled
 * transfers, and those left at shutdown, are destroyed without a callback.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine::net {
namespace {

// Everything one request needs while curl works on it. Curl keeps raw pointers to this object, its
// body, header list and error buffer, so it lives on the heap and must not move; only the
// unique_ptr to it changes hands.
struct Transfer {
  uint64_t id = 0;
  HttpRequest request;
  HttpTransport::Done done;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpResponse response;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The handle goes first because it still refers to the header list. By then it must already be
  // out of the multi handle, which Finish, the cancel loop and the end of Run see to.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The room left is computed without wrapping below zero. With a limit of 100 and 90 bytes held,
  // a chunk of 20 is refused and one of 10 is accepted.
  if (bytes > t.request.maxResponseBytes - std::min(t.request.maxResponseBytes, t.response.body.size())) {
    // Curl will report only a write error for this abort, so the flag is what lets Finish answer
    // TooLarge.
    t.tooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t.response.body.append(data, bytes);
  return bytes;
}

// Curl passes one header line per call, without a terminating NUL. Returning anything but the full
// length would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& response = static_cast<Transfer*>(user)->response;
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after "100 Continue" or a redirect) starts a new set of headers.
    response.headers.clear();
    auto first = line.find(' ');
    // "HTTP/1.1 404 Not Found" yields "Not Found"; a status line without a reason phrase yields an
    // empty message.
    auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    response.statusMessage = second == std::string::npos ? "" : line.substr(second + 1);
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    // Splitting at the first colon leaves later colons in the value. Repeated names stay as
    // separate entries in order of arrival.
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    response.headers.emplace_back(line.substr(0, colon), value);
  }
  return size * count;
}

HttpError ErrorFor(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpError::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return HttpError::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpError::TooLarge;
    default:
      return HttpError::Failed;
  }
}

// Loopback never goes through a proxy; the user's own no_proxy list still applies.
std::string NoProxyList() {
  // An explicit CURLOPT_NOPROXY replaces the environment's list, so the user's entries are
  // appended here; the lower-case variable wins if both are set.
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"})
    if (const char* v = std::getenv(name); v && *v) return list + "," + v;
  return list;
}

}  // namespace

// The mutex guards toStart, toCancel and stopping. The maps running and byHandle belong to the
// worker alone and need no lock; they gain and lose their entries together.
struct CurlTransport::Impl {
  CurlTransportOptions options;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> toStart;
  std::vector<uint64_t> toCancel;
  bool stopping = false;
  std::map<uint64_t, std::unique_ptr<Transfer>> running;
  std::map<CURL*, uint64_t> byHandle;
  std::string noProxy = NoProxyList();
  std::thread worker;

  void Configure(Transfer& t) {
    CURL* e = t.easy;
    const HttpRequest& r = t.request;
    // Curl copies the URL string, unlike the POST body and the header list below.
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
    // Keeps curl from using signals for time-outs, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    // Covers the whole transfer, not just connecting. Curl reads 0 as no time limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
    // A declared length past the limit fails before the body comes; the body callback bounds the rest.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (r.method == HttpMethod::Post) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // The body is not copied, so it must stay untouched in the Transfer until the end. The
      // explicit size allows NUL bytes in it.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    bool hasExpect = false;
    bool hasContentType = false;
    for (const auto& [name, value] : r.headers) {
      // Header names compare without regard to case, so "expect" counts too.
      hasExpect = hasExpect || curl_strequal(name.c_str(), "Expect");
      hasContentType = hasContentType || curl_strequal(name.c_str(), "Content-Type");
      // "Name;" is curl's form for a header sent with an empty value.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // Send bodies at once instead of waiting for "100 Continue".
    if (!hasExpect) t.headerList = curl_slist_append(t.headerList, "Expect:");
    // A POST without a body and without a content type of its own goes without one, not as a form.
    if (r.method == HttpMethod::Post && r.body.empty() && !hasContentType)
      t.headerList = curl_slist_append(t.headerList, "Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
  }

  // Ends one transfer: takes it out of both maps and the multi handle, fills in the outcome and
  // calls done. The local unique_ptr frees it on return, after the callback.
  void Finish(CURL* easy, CURLcode code) {
    auto h = byHandle.find(easy);
    if (h == byHandle.end()) return;
    auto it = running.find(h->second);
    byHandle.erase(h);
    std::unique_ptr<Transfer> t = std::move(it->second);
    running.erase(it);
    curl_multi_remove_handle(multi, easy);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    t->response.status = static_cast<int>(status);
    // An HTTP status such as 404 is still CURLE_OK here and so counts as no error; callers must
    // look at the status themselves.
    t->response.error = t->tooLarge ? HttpError::TooLarge : ErrorFor(code);
    if (t->response.error == HttpError::TooLarge) {
      t->response.errorMessage =
          "response longer than the limit of " + std::to_string(t->request.maxResponseBytes) + " bytes";
      t->response.status = 0;
      t->response.body.clear();
    } else if (code != CURLE_OK) {
      // Curl does not fill the error buffer for every failure, so its generic text is the
      // fallback. Any body received so far stays in the response.
      t->response.errorMessage = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
      t->response.status = 0;
    }
    // Called without the mutex held, so the callback may itself call Start or Cancel.
    t->done(std::move(t->response));
  }

  void Run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> starts;
      std::vector<uint64_t> cancels;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        // Swapping empties the queues in a moment, so callers never wait on the lock while curl
        // works.
        starts.swap(toStart);
        cancels.swap(toCancel);
      }
      for (auto& t : starts) {
        t->easy = curl_easy_init();
        if (!t->easy) {
          t->response.error = HttpError::Failed;
          t->response.errorMessage = "cannot create a transfer";
          t->done(std::move(t->response));
          continue;
        }
        Configure(*t);
        curl_multi_add_handle(multi, t->easy);
        byHandle[t->easy] = t->id;
        running[t->id] = std::move(t);
      }
      for (uint64_t id : cancels) {
        auto it = running.find(id);
        // The transfer may have finished before the cancel was read; then there is nothing to
        // undo.
        if (it == running.end()) continue;
        curl_multi_remove_handle(multi, it->second->easy);
        byHandle.erase(it->second->easy);
        running.erase(it);
      }
      int active = 0;
      // Does the work that is possible now and returns without waiting; the waiting happens in the
      // poll below.
      curl_multi_perform(multi, &active);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
      // Wakes early on socket activity or curl_multi_wakeup from Start/Cancel/stop.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi handle before clearing the map destroys them.
    for (auto& [id, t] : running) curl_multi_remove_handle(multi, t->easy);
    running.clear();
    byHandle.clear();
  }
};

CurlTransport::CurlTransport(CurlTransportOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
  // Started last because the worker reads the options and the multi handle at once. The raw
  // pointer stays valid since the destructor joins the thread before impl_ is freed.
  impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  curl_multi_wakeup(impl_->multi);
  // The multi handle may be freed only after the worker has stopped using it.
  impl_->worker.join();
  curl_multi_cleanup(impl_->multi);
}

void CurlTransport::Start(uint64_t id, HttpRequest request, Done done) {
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->request = std::move(request);
  t->done = std::move(done);
  {
    std::lock_guard lock(impl_->mutex);
    impl_->toStart.push_back(std::move(t));
  }
  // A wake-up sent while the worker is not polling makes its next poll return at once, so the new
  // transfer does not wait out the second.
  curl_multi_wakeup(impl_->multi);
}

void CurlTransport::Cancel(uint64_t id) {
  {
    std::lock_guard lock(impl_->mutex);
    // A transfer not yet started is dropped before it begins.
    std::erase_if(impl_->toStart, [id](const auto& t) { return t->id == id; });
    // Queued even if an entry was just dropped: the worker may have taken the transfer already,
    // and only it may look into running.
    impl_->toCancel.push_back(id);
  }
  curl_multi_wakeup(impl_->multi);
}

}  // namespace engine::net
