#include "engine/net/HttpClient.h"

#include <cctype>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/CurlTransport.h"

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
    case HttpError::Failed:
      return "failed";
  }
  return "failed";
}

struct HttpClient::State {
  std::mutex mutex;
  std::map<RequestId, Callback> pending;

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
struct UrlParts {
  std::string scheme, host;
};

std::optional<UrlParts> SplitUrl(const std::string& url) {
  auto sep = url.find("://");
  if (sep == std::string::npos || sep == 0) return std::nullopt;
  UrlParts parts;
  for (size_t i = 0; i < sep; ++i)
    parts.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  std::string rest = url.substr(sep + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest[0] == '[') {
    auto close = rest.find(']');
    if (close == std::string::npos) return std::nullopt;
    parts.host = rest.substr(1, close - 1);
  } else {
    parts.host = rest.substr(0, rest.find(':'));
  }
  if (parts.host.empty()) return std::nullopt;
  return parts;
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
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
  state_.reset();
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Callback callback) {
  const RequestId id = nextId_++;
  auto parts = SplitUrl(request.url);
  std::string refusal;
  if (!parts || (parts->scheme != "https" && parts->scheme != "http"))
    refusal = "not an http(s) URL";
  else if (parts->scheme == "http" && !IsLoopback(parts->host) && plainHttpHosts_.count(parts->host) == 0)
    refusal = "plain HTTP to " + parts->host + " is not allowed; use HTTPS";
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
    state_->pending[id] = std::move(callback);
  }
  std::weak_ptr<State> weak = state_;
  transport_->Start(id, std::move(request), [weak, id](HttpResponse response) {
    MainThread::Post([weak, id, response = std::move(response)] {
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
  return state_->pending.size();
}

void HttpClient::AllowPlainHttp(const std::string& host) { plainHttpHosts_.insert(host); }

std::string HttpClient::PercentEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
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
