/*
 * Checks requests, passes the accepted ones to a transport and brings the results back to the main
 * thread. Each accepted request has an entry in the pending map, and whoever takes that entry, the
 * completion or Cancel, is the one to deliver its callback. Posted work holds only weak references
 * to that state, so destroying the client silences whatever is still on its way. Refused requests
 * never enter the map or reach the transport, but still report through their callback.
 */
#include "engine/net/HttpClient.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/TransferRules.h"

namespace engine::net {

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None:
      return "none";
    case HttpError::NoConnection:
      return "no connection";
    case HttpError::TimedOut:
      return "timed out";
    case HttpError::Cancelled:
      return "cancelled";
    case HttpError::Refused:
      return "refused";
    case HttpError::TooLarge:
      return "response too large";
    case HttpError::Failed:
      return "failed";
  }
  // Reached only for a value outside the listed ones; without a default case compilers can warn
  // about an enumerator left out.
  return "failed";
}

// Shared so that completions can outlive the client and detect that through a weak pointer. The
// mutex guards the map because transports may call from other threads.
struct HttpClient::State {
  std::mutex mutex;
  std::map<RequestId, Callback> pending;

  // Finds and removes in one locked step, so two callers cannot both get the same callback. The
  // callback runs later, outside the lock.
  Callback Take(RequestId id) {
    std::lock_guard lock(mutex);
    auto it = pending.find(id);
    if (it == pending.end()) return nullptr;
    Callback cb = std::move(it->second);
    pending.erase(it);
    return cb;
  }
};

namespace {
// A header that would change the request's shape is refused: CR or LF would start another header, NUL
// would cut the line short, and a name must be a plain token.
std::string HeaderRefusal(const HttpHeaders& headers) {
  for (const auto& [name, value] : headers) {
    // The count of 5 spans colon, CR, LF, space and tab; NUL has its own search.
    const bool badName = name.empty() || name.find_first_of(":\r\n \t", 0, 5) != std::string::npos ||
                         name.find('\0') != std::string::npos;
    // Encoding the name keeps control characters out of the message, which also goes to the log.
    if (badName) return "header name \"" + HttpClient::PercentEncode(name) + "\" is not a plain token";
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return "header " + name + " holds CR, LF or NUL";
  }
  return {};
}

// Posts the callback to the main thread unless the client is gone by then.
void Deliver(std::weak_ptr<void> alive, HttpClient::Callback cb, HttpResponse response) {
  MainThread::Post([alive = std::move(alive), cb = std::move(cb), response = std::move(response)] {
    if (!alive.expired() && cb) cb(response);
  });
}
}  // namespace

HttpClient::HttpClient(std::shared_ptr<HttpTransport> transport)
    : state_(std::make_shared<State>()),
      transport_(transport ? std::move(transport) : std::make_shared<CurlTransport>()) {}

HttpClient::~HttpClient() {
  // The transport stops first, so no completion races with the state going away.
  transport_.reset();
  // Expires the weak pointers, so deliveries already posted do nothing and pending callbacks are
  // dropped uncalled.
  state_.reset();
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback callback) {
  // An id is used up even by a refused request, whose callback still comes although Cancel finds
  // nothing for it.
  const RequestId id = nextId_++;
  // The checks run in order and the first refusal is the one reported.
  std::string refusal = TransferRefusal(request.url, plainHttpHosts_);
  if (refusal.empty() && request.timeout.count() <= 0)
    refusal = "time-out of " + std::to_string(request.timeout.count()) + " ms; it must be positive";
  if (refusal.empty()) refusal = HeaderRefusal(request.headers);
  if (!refusal.empty()) {
    Log::Error("http: request refused: " + refusal);
    HttpResponse response;
    response.error = HttpError::Refused;
    response.errorMessage = refusal;
    Deliver(state_, std::move(callback), std::move(response));
    return id;
  }
  {
    std::lock_guard lock(state_->mutex);
    // Must come before Start, as a transport may complete at once and the entry has to be there to
    // take.
    state_->pending[id] = std::move(callback);
  }
  std::weak_ptr<State> weak = state_;
  transport_->Start(id, std::move(request), [weak, id](HttpResponse response) {
    MainThread::Post([weak, id, response = std::move(response)] {
      // The entry is taken on the main thread, not when the response arrives, so a Cancel made
      // before this runs still wins and the late response is discarded.
      auto state = weak.lock();
      if (!state) return;
      if (Callback cb = state->Take(id)) cb(response);
    });
  });
  return id;
}

HttpClient::RequestId HttpClient::Get(const std::string& url, HttpHeaders headers, Callback callback,
                                      std::chrono::milliseconds timeout) {
  HttpRequest request;
  request.url = url;
  request.headers = std::move(headers);
  request.timeout = timeout;
  return Send(std::move(request), std::move(callback));
}

HttpClient::RequestId HttpClient::Post(const std::string& url, HttpHeaders headers, std::string body,
                                       Callback callback, std::chrono::milliseconds timeout) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = url;
  request.headers = std::move(headers);
  request.body = std::move(body);
  request.timeout = timeout;
  return Send(std::move(request), std::move(callback));
}

bool HttpClient::Cancel(RequestId id) {
  // Taking the callback first settles the race: a completion that follows finds no entry. The
  // result is false if there was no callback to take.
  Callback cb = state_->Take(id);
  if (!cb) return false;
  transport_->Cancel(id);
  HttpResponse response;
  response.error = HttpError::Cancelled;
  response.errorMessage = "cancelled";
  Deliver(state_, std::move(cb), std::move(response));
  return true;
}

size_t HttpClient::PendingCount() const {
  std::lock_guard lock(state_->mutex);
  // A cancelled request leaves this count at once, before its callback has run.
  return state_->pending.size();
}

// Read by Send at the time of each request, so it has no effect on those already sent.
void HttpClient::AllowPlainHttp(const std::string& host) { plainHttpHosts_.insert(host); }

std::string HttpClient::PercentEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep values from 0x80 up from turning into negative table indexes. A space
  // becomes %20, and the two UTF-8 bytes of é become %C3%A9. Slashes are encoded too, so this
  // suits single URL parts rather than whole URLs.
  for (unsigned char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (alnum || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace engine::net
