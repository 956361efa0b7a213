#pragma once
// A content server for packed packages: GET "/orvoland/<platform>/<version>/<package>/<file>" answers
// with <root>/<package>/<file>. Used by the orvoland-content-server tool and, in-process, by tests.
// Faults can be injected per file name (the last path segment) or per full request path: fail N times,
// corrupt the bytes, delay, hold the request without answering until released or stopped, send the
// body slowly in small steps, or stop sending part-way.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::assets {

struct ContentServerOptions {
  std::filesystem::path root;
  std::string host = "127.0.0.1";
  int port = 0;          // 0: an ephemeral port
  std::string platform;  // empty: any platform segment
  std::string version;   // empty: any version segment (a "Dev/1.0.3" form included)
  int threads = 32;      // handler threads; held requests occupy one each
};

class ContentServer {
 public:
  explicit ContentServer(ContentServerOptions options);
  ~ContentServer();  // stops
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Binds and serves on a background thread; false and a log line when it cannot bind.
  bool Start();
  // Releases held requests, stops listening and joins. Safe to call twice.
  void Stop();

  int Port() const;
  std::string RootUrl() const;  // "http://<host>:<port>"
  // RootUrl() + "/orvoland/" + platform + "/" + version + "/" + package
  std::string PackageUrl(const std::string& platform, const std::string& version,
                         const std::string& package) const;

  // `target` is a file name or a full request path ("/orvoland/PC/1.0/MainPackage/x.bundle").
  void FailFile(const std::string& target, int times);  // answers 500 the next `times` requests
  void CorruptFile(const std::string& target);          // serves the bytes with the first one flipped
  void DelayPath(const std::string& target, std::chrono::milliseconds delay);
  void HangPath(const std::string& target);  // never answers until ReleaseHeld or Stop
  // Sends the body `step` bytes at a time with `pause` between steps: a slow link that keeps moving.
  void TricklePath(const std::string& target, size_t step, std::chrono::milliseconds pause);
  // Sends the headers and the first `bytes` bytes of the body, then nothing until ReleaseHeld or Stop.
  void StallPathAfter(const std::string& target, size_t bytes);
  void ReleaseHeld();  // held requests then answer 503 (stalled ones are cut)
  // Holds every request until `count` are in flight at once (then lets all through, once), so a test
  // can show a client reaching exactly its parallel limit. Gives up after five seconds.
  void HoldUntilInFlight(int count);

  int MaxInFlight() const;
  int InFlight() const;
  int RequestCount(const std::string& fileName) const;  // requests seen for a file name
  // When each request for a file name arrived, in order.
  std::vector<std::chrono::steady_clock::time_point> RequestTimes(const std::string& fileName) const;
  int TotalRequests() const;
  void ResetCounters();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::assets
