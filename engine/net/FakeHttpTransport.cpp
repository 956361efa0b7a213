/*
 * Stands in for a network by recording requests and cancels and answering from the caller's own
 * thread. A request without a responder stays open until Complete or Cancel removes it. One mutex
 * guards the lists, and callbacks run after it is released, so they may call back into this object
 * without deadlock.
 */
#include "engine/net/FakeHttpTransport.h"

#include <algorithm>

namespace engine::net {

void FakeHttpTransport::Start(uint64_t id, HttpRequest request, Done done) {
  std::function<HttpResponse(const HttpRequest&)> answer;
  {
    std::lock_guard lock(mutex_);
    // Stores a copy, since the responder still reads the request below.
    sent_.push_back({id, request});
    answer = responder;
    if (!answer) open_.emplace_back(id, std::move(done));
  }
  if (answer) done(answer(request));
}

void FakeHttpTransport::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  // Recorded even for an id that is not open; the dropped callback is not called.
  cancelled_.push_back(id);
  std::erase_if(open_, [id](const auto& o) { return o.first == id; });
}

bool FakeHttpTransport::Complete(uint64_t id, HttpResponse response) {
  Done done;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(open_.begin(), open_.end(), [id](const auto& o) { return o.first == id; });
    if (it == open_.end()) return false;
    done = std::move(it->second);
    // Removed before the callback runs, so a second Complete for the id returns false.
    open_.erase(it);
  }
  done(std::move(response));
  return true;
}

std::vector<FakeHttpTransport::Sent> FakeHttpTransport::SentRequests() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::optional<FakeHttpTransport::Sent> FakeHttpTransport::LastRequest() const {
  std::lock_guard lock(mutex_);
  if (sent_.empty()) return std::nullopt;
  return sent_.back();
}

std::vector<uint64_t> FakeHttpTransport::OpenIds() const {
  std::lock_guard lock(mutex_);
  std::vector<uint64_t> ids;
  for (const auto& o : open_) ids.push_back(o.first);
  return ids;
}

std::vector<uint64_t> FakeHttpTransport::CancelledIds() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

}  // namespace engine::net
