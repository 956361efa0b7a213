#pragma once
// HTTP GETs for a package's version file and manifest. Each request runs on its own worker thread with
// libcurl and delivers its result on the main thread (see Delivery.h); the result is also polled state.
// Destroying a request aborts it at once and drops its completion. URLs follow the transfer rules of
// engine::net (plain HTTP only to loopback or to plainHttpHosts).
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "engine/assets/Delivery.h"
#include "engine/assets/Manifest.h"

namespace engine::assets {

enum class RequestStatus { Running, Succeeded, Failed };

struct RemoteRequestOptions {
  int timeoutMs = 60'000;              // whole request, connection included; 0 or less: this default
  size_t maxBytes = 64 * 1024 * 1024;  // a longer body fails the request
  std::set<std::string> plainHttpHosts;
  // Runs on the worker thread with the URL and body of a successful answer, so that slow work (parsing)
  // stays off the main thread; a non-empty result fails the request with that error.
  std::function<std::string(const std::string& url, const std::string& body)> check;
  PostToMain post;
};

class RemoteRequest {
 public:
  using Completion = std::function<void(const RemoteRequest&)>;

  RemoteRequest(std::string url, RemoteRequestOptions options);
  ~RemoteRequest();
  RemoteRequest(const RemoteRequest&) = delete;
  RemoteRequest& operator=(const RemoteRequest&) = delete;

  // Runs on the main thread when the request ends; set it before the next drain.
  void OnCompleted(Completion completion) { completion_ = std::move(completion); }

  RequestStatus Status() const { return status_; }
  bool IsDone() const { return status_ != RequestStatus::Running; }
  const std::string& Url() const { return url_; }
  const std::string& Body() const { return body_; }
  const std::string& Error() const { return error_; }
  long HttpStatus() const { return httpStatus_; }

  // url + "?stamp=" + escaped stamp, the cache-busting query.
  static std::string WithStamp(const std::string& url, const std::optional<std::string>& stamp);

  struct Worker;  // the worker thread's side; defined in the source

 private:
  std::string url_;
  RequestStatus status_ = RequestStatus::Running;
  std::string body_;
  std::string error_;
  long httpStatus_ = 0;
  Completion completion_;
  std::shared_ptr<Worker> worker_;
  std::thread thread_;
};

// GET packageUrl + "/" + "<package>.version": the package's current version (one plain name).
class RemoteVersionRequest {
 public:
  using Completion = std::function<void(const RemoteVersionRequest&)>;
  RemoteVersionRequest(const std::string& packageUrl, const std::string& package, int timeoutMs,
                       std::optional<std::string> stamp = std::nullopt, PostToMain post = {},
                       std::set<std::string> plainHttpHosts = {});
  RemoteVersionRequest(const RemoteVersionRequest&) = delete;
  RemoteVersionRequest& operator=(const RemoteVersionRequest&) = delete;

  void OnCompleted(Completion completion) { completion_ = std::move(completion); }
  RequestStatus Status() const { return status_; }
  bool IsDone() const { return status_ != RequestStatus::Running; }
  const std::string& Version() const { return version_; }
  const std::string& Error() const { return error_; }

 private:
  void Finish(const RemoteRequest& request);
  std::string package_;
  RequestStatus status_ = RequestStatus::Running;
  std::string version_;
  std::string error_;
  Completion completion_;
  RemoteRequest request_;
};

// GET packageUrl + "/" + "<package>_<version>.manifest", parsed and checked (see Manifest::Parse) on the
// worker thread; a manifest for another package or version, or longer than Manifest::kMaxBytes, fails
// the request.
class RemoteManifestRequest {
 public:
  using Completion = std::function<void(const RemoteManifestRequest&)>;
  RemoteManifestRequest(const std::string& packageUrl, const std::string& package, const std::string& version,
                        int timeoutMs, std::optional<std::string> stamp = std::nullopt, PostToMain post = {},
                        std::set<std::string> plainHttpHosts = {});
  RemoteManifestRequest(const RemoteManifestRequest&) = delete;
  RemoteManifestRequest& operator=(const RemoteManifestRequest&) = delete;

  void OnCompleted(Completion completion) { completion_ = std::move(completion); }
  RequestStatus Status() const { return status_; }
  bool IsDone() const { return status_ != RequestStatus::Running; }
  // Set when succeeded.
  const std::optional<Manifest>& Result() const { return manifest_; }
  const std::string& Error() const { return error_; }

 private:
  void Finish(const RemoteRequest& request);
  std::string package_;
  std::string version_;
  RequestStatus status_ = RequestStatus::Running;
  std::optional<Manifest> manifest_;
  std::string error_;
  Completion completion_;
  // Filled by the worker before the completion is posted, read on the main thread after it.
  std::shared_ptr<std::optional<Manifest>> parsed_ = std::make_shared<std::optional<Manifest>>();
  RemoteRequest request_;
};

}  // namespace engine::assets
