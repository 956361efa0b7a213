/*
 * Runs an HTTP server on its own thread and hands out replies queued by the test. Answer runs on
 * server threads while Queue and Authorizations run on the caller's, so the three share one mutex.
 * The handlers and the thread hold a plain pointer to the state, which the destructor keeps alive
 * until the thread has been joined.
 */
#include "shell/tests/StandInService.h"

#include <httplib.h>

#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace orvo::shell::testing {

struct StandInService::State {
  httplib::Server server;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::map<std::string, std::deque<CannedReply>> queued;
  std::vector<std::string> authorizations;

  void Answer(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    // Recorded before the queue is looked at, so requests that end in 404 are listed too.
    authorizations.push_back(req.get_header_value("Authorization"));
    // An unknown path gets an empty queue here and so takes the same 404 branch as a used-up one.
    auto& queue = queued[req.path];
    if (queue.empty()) {
      res.status = 404;
      return;
    }
    const CannedReply reply = queue.front();
    queue.pop_front();
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  }
};

StandInService::StandInService() : state_(std::make_unique<State>()) {
  auto answer = [state = state_.get()](const httplib::Request& req, httplib::Response& res) { state->Answer(req, res); };
  state_->server.Get(".*", answer);
  state_->server.Post(".*", answer);
  state_->port = state_->server.bind_to_any_port("127.0.0.1");
  if (state_->port <= 0) throw std::runtime_error("the stand-in service cannot listen on 127.0.0.1");
  state_->thread = std::thread([state = state_.get()] { state->server.listen_after_bind(); });
}

// Stopping a server that is not yet running has no effect, and join would then wait forever; hence
// the wait first.
StandInService::~StandInService() {
  while (!state_->server.is_running()) std::this_thread::yield();  // listen_after_bind has begun
  state_->server.stop();
  state_->thread.join();
}

std::string StandInService::Root() const { return "http://127.0.0.1:" + std::to_string(state_->port); }

void StandInService::Queue(const std::string& path, CannedReply reply) {
  std::lock_guard lock(state_->mutex);
  state_->queued[path].push_back(std::move(reply));
}

std::vector<std::string> StandInService::Authorizations() const {
  std::lock_guard lock(state_->mutex);
  return state_->authorizations;
}

}  // namespace orvo::shell::testing
