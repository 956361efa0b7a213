#pragma once
// HTTP GET and POST for the game: transfers run on the transport's worker thread, every callback runs on
// the main thread (through MainThread::Post) exactly once: with the response, an error, or Cancelled.
// TLS certificate checks are always on. Plain HTTP goes only to loopback hosts and hosts allowed by name.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/net/HttpTransport.h"

namespace engine::net {

class HttpClient {
 public:
  using RequestId = uint64_t;
  using Callback = std::function<void(const HttpResponse&)>;

  // Null uses a CurlTransport of its own.
  explicit HttpClient(std::shared_ptr<HttpTransport> transport = nullptr);
  // Pending callbacks are dropped; none runs after this.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  RequestId Send(HttpRequest request, Callback callback);
  RequestId Get(const std::string& url, HttpHeaders headers, Callback callback,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));
  RequestId Post(const std::string& url, HttpHeaders headers, std::string body, Callback callback,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));
  // The callback then runs once, with HttpError::Cancelled, on the next drain. False when the request has
  // already completed (or was never sent).
  bool Cancel(RequestId id);
  // Requests whose callback has not been handed to the main thread yet.
  size_t PendingCount() const;

  // Lets plain HTTP reach a content server the user named explicitly.
  void AllowPlainHttp(const std::string& host);

  // Percent-encodes a query value so that outside text cannot change the request.
  static std::string PercentEncode(std::string_view text);

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::shared_ptr<HttpTransport> transport_;
  std::set<std::string> plainHttpHosts_;
  RequestId nextId_ = 1;
};

}  // namespace engine::net
