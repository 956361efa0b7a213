#pragma once
// Requests, responses and the transport seam under HttpClient. The real transport is CurlTransport; unit
// tests use FakeHttpTransport.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

enum class HttpMethod { Get, Post };

// Sent in this order; names may repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::string body;
  std::chrono::milliseconds timeout{30000};    // whole request; must be positive
  size_t maxResponseBytes = 16 * 1024 * 1024;  // a longer body ends the request with TooLarge
};

enum class HttpError {
  None,          // a response arrived (any status, 500 included)
  NoConnection,  // the host could not be resolved or reached
  TimedOut,      // no complete response within the request's time-out
  Cancelled,     // HttpClient::Cancel
  Refused,       // refused before sending (bad URL, plain HTTP to a host that is not allowed, a time-out
                 // that is not positive, CR, LF or NUL in a header)
  TooLarge,      // the body grew past the request's maxResponseBytes
  Failed,        // anything else: TLS failure, broken transfer
};

const char* HttpErrorName(HttpError error);

struct HttpResponse {
  HttpError error = HttpError::None;
  int status = 0;             // HTTP status code, 0 without a response
  std::string statusMessage;  // reason phrase of the status line ("Internal Server Error")
  HttpHeaders headers;
  std::string body;
  std::string errorMessage;  // what went wrong when error != None

  bool Succeeded() const { return error == HttpError::None && status >= 200 && status < 300; }
};

class HttpTransport {
 public:
  using Done = std::function<void(HttpResponse)>;
  virtual ~HttpTransport() = default;
  // Starts a transfer. `done` runs once, on any thread, unless Cancel(id) came first; never after the
  // transport is destroyed.
  virtual void Start(uint64_t id, HttpRequest request, Done done) = 0;
  // Stops a transfer; its `done` may still run if it was already on its way.
  virtual void Cancel(uint64_t id) = 0;
};

}  // namespace engine::net
