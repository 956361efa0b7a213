#pragma once
// The libcurl transport: one worker thread drives every transfer through the multi interface, so several
// requests are in flight at once. TLS peer and host checks are always on.
#include <filesystem>
#include <memory>

#include "engine/net/HttpTransport.h"

namespace engine::net {

struct CurlTransportOptions {
  // Certificates of the authorities to trust instead of the system's (PEM); empty: the system's store.
  std::filesystem::path caFile;
};

class CurlTransport : public HttpTransport {
 public:
  explicit CurlTransport(CurlTransportOptions options = {});
  // Stops the worker; transfers still running end without calling back.
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Start(uint64_t id, HttpRequest request, Done done) override;
  void Cancel(uint64_t id) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
