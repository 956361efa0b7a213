#pragma once
// A transport for unit tests: it records every request and completes one when the test says so (or at once
// through `responder`).
#include <mutex>
#include <optional>

#include "engine/net/HttpTransport.h"

namespace engine::net {

class FakeHttpTransport : public HttpTransport {
 public:
  struct Sent {
    uint64_t id = 0;
    HttpRequest request;
  };

  // When set, every request is answered by it as soon as it starts.
  std::function<HttpResponse(const HttpRequest&)> responder;

  void Start(uint64_t id, HttpRequest request, Done done) override;
  void Cancel(uint64_t id) override;

  // Completes an open request; false when it is not open (never sent, completed or cancelled).
  bool Complete(uint64_t id, HttpResponse response);
  std::vector<Sent> SentRequests() const;
  std::optional<Sent> LastRequest() const;
  std::vector<uint64_t> OpenIds() const;
  std::vector<uint64_t> CancelledIds() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Sent> sent_;
  std::vector<std::pair<uint64_t, Done>> open_;
  std::vector<uint64_t> cancelled_;
};

}  // namespace engine::net
