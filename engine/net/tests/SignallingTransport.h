#pragma once
// The curl transport for loopback tests: it signals every completion, so a test waits on a condition
// instead of sleeping.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/net/CurlTransport.h"

namespace engine::net::testing {

class SignallingTransport : public HttpTransport {
 public:
  explicit SignallingTransport(CurlTransportOptions options = {})
      : inner_(std::make_unique<CurlTransport>(std::move(options))) {}
  void Start(uint64_t id, HttpRequest request, Done done) override {
    inner_->Start(id, std::move(request), [this, done = std::move(done)](HttpResponse r) {
      done(std::move(r));
      std::lock_guard lock(mutex_);
      ++completions_;
      changed_.notify_all();
    });
  }
  void Cancel(uint64_t id) override { inner_->Cancel(id); }
  // Waits (bounded) until more than `seen` transfers completed; returns the count.
  int WaitBeyond(int seen) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [&] { return completions_ > seen; });
    return completions_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int completions_ = 0;
  std::unique_ptr<CurlTransport> inner_;  // last: stops first
};

}  // namespace engine::net::testing
