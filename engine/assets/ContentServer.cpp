/*
 * Serves package files from a local directory over HTTP and can delay, fail, corrupt, slow down or
 * stall chosen ones on demand. The setters store rules under one mutex, and Handle, run on the
 * library's threads, counts each request and applies those rules before it looks for the file.
 * Handlers that must wait sleep on one condition variable, where they also watch for the stop
 * flag. Stop raises that flag before it shuts the server down, so that no waiting handler holds up
 * the join.
 */
#include "engine/assets/ContentServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/assets/Manifest.h"
#include "engine/core/Log.h"

namespace engine::assets {

namespace fs = std::filesystem;

struct ContentServer::Impl {
  ContentServerOptions options;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  bool started = false;

  // Guards the rules and counters that follow, which the setters on the caller's thread and the
  // handlers on server threads both touch.
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool stopping = false;
  bool released = false;
  std::map<std::string, int> failures;
  std::set<std::string> corrupt;
  std::map<std::string, std::chrono::milliseconds> delays;
  std::set<std::string> hung;
  struct Trickle {
    size_t step = 1;
    std::chrono::milliseconds pause{0};
  };
  std::map<std::string, Trickle> trickles;
  std::map<std::string, size_t> stalls;
  std::map<std::string, std::vector<std::chrono::steady_clock::time_point>> times;
  int holdCount = 0;
  bool holdOpen = false;
  int inFlight = 0;
  int maxInFlight = 0;
  int total = 0;
  std::map<std::string, int> counts;

  void Handle(const httplib::Request& request, httplib::Response& response);
  bool Matches(const std::set<std::string>& targets, const std::string& path, const std::string& file) const {
    return targets.count(path) || targets.count(file);
  }
  // A rule for the full path wins over one for the bare file name; the result is map.end() when
  // neither exists.
  template <typename Map>
  auto Find(Map& map, const std::string& path, const std::string& file) const {
    auto it = map.find(path);
    return it != map.end() ? it : map.find(file);
  }
};

namespace {

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  // The leading slash of a request path yields an empty first part, which Handle checks for. A
  // trailing slash adds no part.
  std::istringstream in(path);
  while (std::getline(in, part, '/')) parts.push_back(part);
  return parts;
}

}  // namespace

void ContentServer::Impl::Handle(const httplib::Request& request, httplib::Response& response) {
  // "/orvoland/<platform>/<version...>/<package>/<file>"; the version may span segments ("Dev/1.0.3").
  const std::vector<std::string> parts = Split(request.path);
  const std::string file = parts.empty() ? std::string() : parts.back();

  std::unique_lock lock(mutex);
  ++total;
  ++counts[file];
  times[file].push_back(std::chrono::steady_clock::now());
  ++inFlight;
  maxInFlight = std::max(maxInFlight, inFlight);
  changed.notify_all();
  // Counts the request out on every return path. It is declared after the lock and so destroyed
  // before it, and takes the mutex again when the handler has already released it. A body sent by
  // the content provider goes out after that and is no longer counted.
  struct Leave {
    Impl& impl;
    std::unique_lock<std::mutex>& lock;
    ~Leave() {
      if (!lock.owns_lock()) lock.lock();
      --impl.inFlight;
      impl.changed.notify_all();
    }
  } leave{*this, lock};

  // Holds requests until enough are in flight together. With a count of 3 the first two wait, and
  // the third meets the condition at once and opens the gate for all. After five seconds it opens
  // anyway, so too few requests cannot block for ever.
  if (holdCount > 0 && !holdOpen) {
    const bool reached = changed.wait_for(lock, std::chrono::seconds(5),
                                          [this] { return inFlight >= holdCount || holdOpen || stopping; });
    if (!reached)
      Log::Warning("content server: " + std::to_string(holdCount) + " requests never were in flight at once");
    holdOpen = true;
    changed.notify_all();
  }
  if (Matches(hung, request.path, file)) {
    changed.wait(lock, [this] { return stopping || released; });
    response.status = 503;
    return;
  }
  if (auto it = Find(delays, request.path, file); it != delays.end()) {
    // Copied because the wait releases the mutex, and DelayPath may overwrite the entry meanwhile.
    const auto delay = it->second;
    changed.wait_for(lock, delay, [this] { return stopping; });
  }
  if (auto it = Find(failures, request.path, file); it != failures.end() && it->second > 0) {
    // Uses up one failure: a target set to 2 answers 500 twice, and the third request gets
    // through. The delay above has already been applied, so a failure can be slow as well.
    --it->second;
    response.status = 500;
    response.set_content("injected failure", "text/plain");
    return;
  }
  const bool corrupted = Matches(corrupt, request.path, file);
  std::optional<Trickle> trickle;
  if (auto it = Find(trickles, request.path, file); it != trickles.end()) trickle = it->second;
  std::optional<size_t> stallAfter;
  if (auto it = Find(stalls, request.path, file); it != stalls.end()) stallAfter = it->second;
  // The rules were copied under the lock; the file is read without it so that other requests can
  // go on.
  lock.unlock();

  const bool platformOk = parts.size() >= 6 && parts[0].empty() && parts[1] == "orvoland" &&
                          (options.platform.empty() || parts[2] == options.platform);
  std::string version;
  // Whatever lies between the platform and the last two parts is the version.
  // "/orvoland/p/Dev/1.0.3/main/a.bin" has seven parts; the loop joins parts 3 and 4 to
  // "Dev/1.0.3" and leaves "main" as the package.
  for (size_t i = 3; i + 2 < parts.size(); ++i) version += (version.empty() ? "" : "/") + parts[i];
  const std::string package = parts.size() >= 2 ? parts[parts.size() - 2] : std::string();
  // An empty platform or version option accepts any value. Both names come from the request, so
  // they are checked before they are joined to the root.
  if (!platformOk || (!options.version.empty() && version != options.version) ||
      !Manifest::IsSafeName(package) || !Manifest::IsSafeName(file)) {
    response.status = 404;
    return;
  }
  const fs::path path = options.root / package / file;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    response.status = 404;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string body = bytes.str();
  // Flips the first byte and keeps the length, so a size check alone does not notice it.
  if (corrupted && !body.empty()) body[0] = static_cast<char>(body[0] ^ 0xff);
  if (!trickle && !stallAfter) {
    response.set_content(std::move(body), "application/octet-stream");
    return;
  }
  // The body goes out from the handler thread step by step, with the full length announced first.
  auto shared = std::make_shared<std::string>(std::move(body));
  const size_t length = shared->size();
  // The library calls the provider repeatedly with the offset reached so far, after Handle has
  // returned; the captured shared pointer keeps the body alive until then.
  response.set_content_provider(
      length, "application/octet-stream",
      [this, bytes = shared, trickle, stallAfter](size_t offset, size_t, httplib::DataSink& sink) {
        std::unique_lock wait(mutex);
        if (stallAfter && offset >= *stallAfter) {
          changed.wait(wait, [this] { return stopping || released; });
          return false;  // cuts the transfer
        }
        // Takes the smallest of what is left, the step and the distance to the stall point. For 10
        // bytes, step 4 and a stall after 6, it sends 4, then 2, and then waits at offset 6.
        size_t count = bytes->size() - offset;
        if (trickle) count = std::min(count, trickle->step);
        if (stallAfter) count = std::min(count, *stallAfter - offset);
        if (trickle && offset > 0 && changed.wait_for(wait, trickle->pause, [this] { return stopping; }))
          return false;
        // Writing can block on a slow client, which must not hold up the other handlers.
        wait.unlock();
        return sink.write(bytes->data() + offset, count);
      });
}

ContentServer::ContentServer(ContentServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Start() {
  Impl& impl = *impl_;
  if (impl.started) return true;
  // A held, delayed or hung request occupies its thread while it waits.
  const int threads = std::max(4, impl.options.threads);
  impl.server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  impl.server.set_keep_alive_max_count(100000);
  // The library listens with a backlog of 5; a client opening ten connections at once would see its
  // extra connection attempts dropped and retried a second later. Listening again raises the backlog.
  int listenSocket = -1;
  impl.server.set_socket_options([&listenSocket](socket_t socket) {
    // Setting a callback replaces the library's own, so the default options have to be applied
    // here.
    httplib::default_socket_options(socket);
    listenSocket = socket;
  });
  impl.server.Get("/orvoland/.*", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.Handle(request, response);
  });
  // Port 0 lets the system pick a free port, which Port and RootUrl then report.
  impl.port = impl.options.port == 0
                  ? impl.server.bind_to_any_port(impl.options.host)
                  : (impl.server.bind_to_port(impl.options.host, impl.options.port) ? impl.options.port : -1);
  if (impl.port <= 0) {
    Log::Error("content server cannot listen on " + impl.options.host + ":" +
               std::to_string(impl.options.port));
    impl.port = 0;
    return false;
  }
  if (listenSocket >= 0) ::listen(listenSocket, SOMAXCONN);
  impl.started = true;
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  // A stop before the listening loop has begun would be missed by the library, and Stop would then wait
  // for that loop for ever.
  while (!impl.server.is_running()) std::this_thread::yield();
  Log::Info("content server serves " + impl.options.root.string() + " at " + RootUrl());
  return true;
}

void ContentServer::Stop() {
  Impl& impl = *impl_;
  if (!impl.started) return;
  {
    // Set under the mutex, so that a handler about to sleep cannot test the old value and then
    // miss the notification.
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
  }
  impl.changed.notify_all();
  impl.server.stop();
  if (impl.thread.joinable()) impl.thread.join();
  impl.started = false;
}

int ContentServer::Port() const { return impl_->port; }

std::string ContentServer::RootUrl() const {
  return "http://" + impl_->options.host + ":" + std::to_string(impl_->port);
}

std::string ContentServer::PackageUrl(const std::string& platform, const std::string& version,
                                      const std::string& package) const {
  return RootUrl() + "/orvoland/" + platform + "/" + version + "/" + package;
}

void ContentServer::FailFile(const std::string& target, int times) {
  std::lock_guard lock(impl_->mutex);
  impl_->failures[target] = times;
}

void ContentServer::CorruptFile(const std::string& target) {
  std::lock_guard lock(impl_->mutex);
  impl_->corrupt.insert(target);
}

void ContentServer::DelayPath(const std::string& target, std::chrono::milliseconds delay) {
  std::lock_guard lock(impl_->mutex);
  impl_->delays[target] = delay;
}

void ContentServer::HangPath(const std::string& target) {
  std::lock_guard lock(impl_->mutex);
  impl_->hung.insert(target);
}

void ContentServer::TricklePath(const std::string& target, size_t step, std::chrono::milliseconds pause) {
  std::lock_guard lock(impl_->mutex);
  // A step of zero would never move the transfer forward, so it becomes one byte.
  impl_->trickles[target] = Impl::Trickle{std::max<size_t>(1, step), pause};
}

void ContentServer::StallPathAfter(const std::string& target, size_t bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->stalls[target] = bytes;
}

std::vector<std::chrono::steady_clock::time_point> ContentServer::RequestTimes(
    const std::string& fileName) const {
  // Times and counts are kept by bare file name, so files of the same name in different packages
  // share them.
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->times.find(fileName);
  return it == impl_->times.end() ? std::vector<std::chrono::steady_clock::time_point>{} : it->second;
}

void ContentServer::ReleaseHeld() {
  {
    std::lock_guard lock(impl_->mutex);
    // The flag stays set: later requests for hung targets get their 503 without waiting.
    impl_->released = true;
  }
  impl_->changed.notify_all();
}

void ContentServer::HoldUntilInFlight(int count) {
  std::lock_guard lock(impl_->mutex);
  impl_->holdCount = count;
  // Closes the gate again, so that each call starts a new round.
  impl_->holdOpen = false;
}

int ContentServer::MaxInFlight() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->maxInFlight;
}

int ContentServer::InFlight() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->inFlight;
}

int ContentServer::RequestCount(const std::string& fileName) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->counts.find(fileName);
  return it == impl_->counts.end() ? 0 : it->second;
}

int ContentServer::TotalRequests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->total;
}

void ContentServer::ResetCounters() {
  std::lock_guard lock(impl_->mutex);
  // Requests still under way remain part of the peak, which therefore restarts at their number and
  // not at zero.
  impl_->maxInFlight = impl_->inFlight;
  impl_->total = 0;
  impl_->counts.clear();
  impl_->times.clear();
}

}  // namespace engine::assets
